/*
 * Drives the racing engine and keeps its coaches at the same speed. update handles release, stop
 * and movement, while Increase_Speed and Decrease_Speed change Train_Speed in timed steps by
 * restarting themselves. The coaches hold copies of the speed, so a change here must be followed
 * by copySpeedToCoaches.
 */
#include "motion/RACING_AITrainScript.h"

#include "motion/RACING_AI_Coach.h"
#include "motion/WaypointStep.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"

namespace ml {

namespace {
constexpr int kRandomCandidates = 4;
}

void RACING_AITrainScript::start() {
    isAITrainStart = false;
    if (RandomMAX_SPEED) {
        // The modulo below wraps the draw: with three candidates, k = 3 picks index 0.
        int k = runtime().random().range(0, kRandomCandidates);
        // Fewer than four candidates is a scene error; the draw is kept in range.
        if (!Train_RandomSpeed.empty())
            Train_Speed_MAX = Train_RandomSpeed[static_cast<std::size_t>(k) % Train_RandomSpeed.size()];
    }
}

void RACING_AITrainScript::setCoachesOn(bool on) {
    for (auto& c : Coach)
        if (GameObject* obj = c.get())
            if (auto* coach = obj->getComponent<RACING_AI_Coach>()) coach->isAIStart = on;
}

void RACING_AITrainScript::copySpeedToCoaches() {
    for (auto& c : Coach)
        if (GameObject* obj = c.get())
            if (auto* coach = obj->getComponent<RACING_AI_Coach>()) coach->Train_Speed = Train_Speed;
}

void RACING_AITrainScript::update() {
    if (isAITrainStart) {
        // Latch for one acceleration chain per release; without it every frame would start another
        // and the speed would climb too fast.
        if (!SpeedBool) {
            SpeedBool = true;
            startRoutine("Increase_Speed", Increase_Speed());
        }
        setCoachesOn(true);
    } else {
        setCoachesOn(false);
    }
    if (static_cast<std::size_t>(currentPoint) >= path.size()) setCoachesOn(false);
    if (GameManager::isGameOver) {
        isAITrainStart = false;
        setCoachesOn(false);
    }
    if (!isAITrainStart) {
        SpeedBool = false;
        Train_Speed = 0;
        copySpeedToCoaches();
        return;
    }
    currentPoint = WaypointStep::followPath(gameObject(), runtime().time().deltaTime, path, currentPoint,
                                            Train_Speed * 0.5f, Look_Obj, TurnSpeed, reachDistance);
}

void RACING_AITrainScript::Speed_Limit() {
    startRoutine("Decrease_Speed", Decrease_Speed());
}

Routine RACING_AITrainScript::Increase_Speed() {
    co_await wait(kStepSeconds);
    // With a maximum of 40 the speed still climbs to 50; with 62 it stops at 62. SpeedBool stays
    // true afterwards, so update starts no new chain until the train has been stopped.
    if (Train_Speed < Train_Speed_MAX || Train_Speed < 50) {
        Train_Speed += 1;
        copySpeedToCoaches();
        startRoutine("Increase_Speed", Increase_Speed());
    }
}

Routine RACING_AITrainScript::Decrease_Speed() {
    co_await wait(kStepSeconds);
    // Tested before subtracting, so 62 ends at 2 and 3 ends at 1.
    if (Train_Speed > 2 && SpeedDECRE) {
        Train_Speed -= 2;
        startRoutine("Decrease_Speed", Decrease_Speed());
        copySpeedToCoaches();
    }
}

}  // namespace ml
