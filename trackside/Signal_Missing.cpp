/*
 * Ends the journey as the player's train enters, unless the green lamp object is active; a marker
 * with no lamp assigned counts as red.
 */
#include "trackside/Signal_Missing.h"

#include "state/GameManager.h"
#include "trackside/TrackContext.h"

namespace ml {

void Signal_Missing::onTriggerEnter(GameObject& other) {
    if (!trackside::isPlayerTrain(other)) return;
    if (Green_Light && Green_Light->activeSelf()) {
        runtime().log().info("Level Not Fail");
        return;
    }
    GameManager::isGameOver = true;
    GameManager::failReason = "Signal Missed";
    if (auto* h = trackside::hud()) h->gameOver("Signal Missed");
    runtime().log().info("Level Fail.......");
}

}  // namespace ml
