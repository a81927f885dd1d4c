/*
 * Copies the marker's minimum speed into the shared game state as the player's train enters.
 */
#include "trackside/Min_SpeedLimit.h"

#include "state/GameManager.h"
#include "trackside/TrackContext.h"

namespace ml {

void Min_SpeedLimit::onTriggerEnter(GameObject& other) {
    if (!trackside::isPlayerTrain(other)) return;
    GameManager::speedLimit_Min = Min_Speed_Limit;
}

}  // namespace ml
