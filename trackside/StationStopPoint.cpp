#include "trackside/StationStopPoint.h"

#include "state/GameManager.h"
#include "trackside/TrackContext.h"

namespace ml {

void StationStopPoint::onTriggerStay(GameObject& other) {
    if (stopped_ || other.name() != "Train") return;
    if (GameManager::speed != 0 || GameManager::isGameOver) return;
    GamePlayManager* gp = trackside::gamePlay();
    if (!gp || !gp->isTrainStart) return;
    stopped_ = true;
    gp->startRoutine("newStationStopSign", gp->newStationStopSign());
}

void StationStopPoint::onTriggerExit(GameObject& other) {
    if (other.name() != "Train" || stopped_ || !mustStop || GameManager::isGameOver) return;
    GameManager::isGameOver = true;
    GameManager::failReason = "Station Missed";
    if (auto* h = trackside::hud()) h->gameOver("Station Missed");
}

}  // namespace ml
