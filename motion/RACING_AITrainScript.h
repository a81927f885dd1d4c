#pragma once
// The racing opponent: runs its own path at Train_Speed × 0.5 units per second.
// Once released, Increase_Speed raises the speed by 1 every 0.2 s up to
// max(Train_Speed_MAX, 50); a slowing marker starts Decrease_Speed, which
// lowers it by 2 every 0.2 s while SpeedDECRE holds, down to 2 or less.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class RACING_AITrainScript : public Behaviour {
public:
    std::vector<Ref<GameObject>> path;
    bool isAITrainStart = false;
    Ref<GameObject> Look_Obj;
    std::vector<Ref<GameObject>> Coach;
    bool SpeedBool = false;
    bool SpeedDECRE = true;
    float Train_Speed = 0;
    float Train_Speed_MAX = 62;
    bool RandomMAX_SPEED = false;
    std::vector<float> Train_RandomSpeed;

    void start() override;
    void update() override;

    // Starts a Decrease_Speed (public; the journey controller starts the routine itself).
    void Speed_Limit();

    Routine Increase_Speed();
    Routine Decrease_Speed();

    int getCurrentPoint() const { return currentPoint; }
    static constexpr double kStepSeconds = 0.2;

private:
    void setCoachesOn(bool on);
    void copySpeedToCoaches();

    int currentPoint = 0;
    float reachDistance = 7;
    float TurnSpeed = 3;
};

}  // namespace ml
