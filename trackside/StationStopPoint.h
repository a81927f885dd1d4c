#pragma once
// The platform of a station where the player's train must wait. The stop
// (GamePlayManager::newStationStopSign) begins once the train comes to a stand
// inside the platform after the start lights have released it; leaving the
// platform without having stopped fails the journey with "Station Missed".
#include "platform/Behaviour.h"

namespace ml {

class StationStopPoint : public Behaviour {
public:
    bool mustStop = true;

    void onTriggerStay(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
    bool hasStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

}  // namespace ml
