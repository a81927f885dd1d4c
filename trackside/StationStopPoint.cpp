/*
 * While the train is inside, onTriggerStay waits for speed zero and starts the stop once; stopped_
 * then tells onTriggerExit that leaving is no miss.
 */
#include "trackside/StationStopPoint.h"

#include "audio/StationChime.h"
#include "journey/StopJudge.h"
#include "platform/TriggerVolume.h"
#include "state/GameManager.h"
#include "trackside/TrackContext.h"

namespace ml {

Vec3 StationStopPoint::frontOf(const GameObject& train) {
    const Transform& t = train.transform();
    auto* tv = train.getComponent<TriggerVolume>();
    // Without a trigger volume the train's position is its front; a volume 20 long at scale 1 puts
    // the front 10 ahead.
    float half = tv ? tv->spec().size.z * 0.5f * t.lossyScale().z : 0.0f;
    return t.position() + t.forward() * half;
}

std::optional<float> StationStopPoint::markDistance(const GameObject& train) const {
    if (!stopMark) return std::nullopt;
    Vec3 d = frontOf(train) - stopMark->transform().position();
    Vec3 ahead = stopMark->transform().forward();
    // Height is dropped from both: with the mark at z 100 facing +Z, a front at z 98 gives -2.
    d.y = ahead.y = 0;
    return dot(d, ahead);
}

void StationStopPoint::onTriggerStay(GameObject& other) {
    if (stopped_ || other.name() != "Train") return;
    if (GameManager::speed != 0 || GameManager::isGameOver) return;
    GamePlayManager* gp = trackside::gamePlay();
    if (!gp || !gp->isTrainStart) return;
    // Set first, so later calls return at once and the stop is judged and started once.
    stopped_ = true;
    if (auto metres = markDistance(other)) StopJudge::stopped(*metres, gp->difficulty);
    if (auto* speakers = gameObject().getComponent<StationChime>()) speakers->arrive();
    gp->startRoutine("newStationStopSign", gp->newStationStopSign());
}

void StationStopPoint::onTriggerExit(GameObject& other) {
    if (other.name() != "Train" || stopped_ || !mustStop || GameManager::isGameOver) return;
    GameManager::isGameOver = true;
    GameManager::failReason = "Station Missed";
    if (auto* h = trackside::hud()) h->gameOver("Station Missed");
}

}  // namespace ml
