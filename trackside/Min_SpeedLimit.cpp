/*
 * Copies this marker's limit into the shared GameManager state when the object named Train enters;
 * other visitors change nothing.
 */
#include "trackside/Min_SpeedLimit.h"

#include "state/GameManager.h"

namespace ml {

namespace {
bool isPlayerTrain(const GameObject& other) {
    return other.name() == "Train";
}
}  // namespace

void Min_SpeedLimit::onTriggerEnter(GameObject& other) {
    if (!isPlayerTrain(other)) return;
    GameManager::speedLimit_Min = Min_Speed_Limit;
}

}  // namespace ml
