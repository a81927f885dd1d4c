#pragma once
// The general trigger behaviour of a level scene. What it does is picked by two
// exact names: its own object's name (the marker) and the visitor's object name
// ("Train", "Engine_New", "AITrain", "RACING_AITrain"). Speed boards, junction
// windows, computer-train start and stop points, tutorial points, the end point
// and the bodies of obstacles and trains all carry it.
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ml {

class TrainDetectingScript : public Behaviour {
public:
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

    // The marker names the rules know, for the level validator.
    static const std::vector<std::string>& markerNames();
    static bool isKnownMarkerName(const std::string& name);
    // Obstacle and train-body names that crash the player's engine.
    static bool isCrashBodyName(const std::string& name);

    bool getIsStopFlag() const { return isStopFlag; }
    bool getRacingStartCheck() const { return Racing_START_CHECK; }

private:
    void groupA(const std::string& marker);
    bool isStopFlag = false;
    bool Racing_START_CHECK = false;
};

}  // namespace ml
