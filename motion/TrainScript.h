#pragma once
// The player's train: each frame it is pushed toward the current waypoint of
// the array the route table picks, at GameManager::speed × 0.5 units per
// second, turned toward it, and the index advances once the waypoint is within
// reach. Plays the running sound with a pitch that rises with speed.
#include <string>
#include <vector>

#include "motion/RouteTable.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class TrainScript : public Behaviour {
public:
    Ref<AudioSource> trainSound;
    std::string totalTurns;
    std::vector<Ref<GameObject>> path;
    std::vector<Ref<GameObject>> firstRightPath;
    std::vector<Ref<GameObject>> firstLeftPath;
    std::vector<Ref<GameObject>> secondRightPath;
    std::vector<Ref<GameObject>> secondLeftPath;
    std::vector<Ref<GameObject>> thirdLeftPath;
    std::vector<Ref<GameObject>> thirdRightPath;
    std::vector<Ref<GameObject>> fourthRightPath;
    Ref<GameObject> Look_Obj;

    void start() override;
    void update() override;

    // Steering through Look_Obj toward element currentPoint of each array.
    void M_path() { steerAlong(path); }
    void M_firstRightPath() { steerAlong(firstRightPath); }
    void M_firstLeftPath() { steerAlong(firstLeftPath); }
    void M_secondRightPath() { steerAlong(secondRightPath); }
    void M_secondLeftPath() { steerAlong(secondLeftPath); }
    void M_thirdLeftPath() { steerAlong(thirdLeftPath); }
    void M_thirdRightPath() { steerAlong(thirdRightPath); }
    void M_fourthRightPath() { steerAlong(fourthRightPath); }

    // Read-only views for the HUD, tools and tests.
    int getCurrentPoint() const { return currentPoint; }
    float getReachDistance() const { return reachDistance; }
    bool getIsSoundOn() const { return isSoundOn; }
    float getTurnSpeed() const { return TurnSpeed; }

    static float reachDistanceFor(int speed);
    static float pitchFor(int speed);
    std::vector<Ref<GameObject>>& waypoints(TrainPath which);

private:
    void runningSound(int s);
    void steer(TrainPath which);
    void steerAlong(const std::vector<Ref<GameObject>>& arr);

    int currentPoint = 0;
    float reachDistance = 3;
    bool isSoundOn = false;
    float TurnSpeed = 3;
};

}  // namespace ml
