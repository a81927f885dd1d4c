#pragma once
// The platform of a station where the player's train must wait. The stop
// (GamePlayManager::newStationStopSign) begins once the train comes to a stand
// inside the platform after the start lights have released it; leaving the
// platform without having stopped fails the journey with "Station Missed".
//
// A platform with a stop mark judges the stop (journey/StopJudge.h) by how far the
// front of the train stands from the mark.
#include <optional>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class StationStopPoint : public Behaviour {
public:
    bool mustStop = true;
    // Where the front of the train should come to a stand; its forward axis points the way
    // the train runs. Optional.
    Ref<GameObject> stopMark;

    void onTriggerStay(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
    bool hasStopped() const { return stopped_; }

    // How far the front of `train` stands past the stop mark (negative: short of it),
    // measured along the line; empty without a mark.
    std::optional<float> markDistance(const GameObject& train) const;
    // The front of a train: its middle plus half the length of its trigger volume.
    static Vec3 frontOf(const GameObject& train);

private:
    bool stopped_ = false;
};

}  // namespace ml
