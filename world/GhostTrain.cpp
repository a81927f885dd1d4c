#include "world/GhostTrain.h"

#include <algorithm>
#include <cmath>

#include "journey/BestRun.h"
#include "journey/GhostRace.h"
#include "journey/RunRecorder.h"
#include "journey/RunReplay.h"
#include "motion/TrainScript.h"
#include "motion/WaypointStep.h"
#include "platform/Runtime.h"
#include "state/Difficulty.h"
#include "state/GameManager.h"
#include "state/LinkedJourney.h"
#include "state/SaveKeys.h"

namespace ml {

void GhostTrain::start() {
    SettingsStore& store = runtime().store();
    // A run given to race comes first, on its own journey only; then the kept best.
    std::optional<RunRecord> best;
    const bool racing =
        GhostRace::pending && GhostRace::fitsJourney(*GhostRace::pending, LinkedJourney::key, GameManager::levelNo);
    if (racing)
        best = GhostRace::pending;
    else if (LinkedJourney::active())
        best = BestRun::loadLinked(store, LinkedJourney::key, Difficulty::current());
    else
        best = BestRun::load(store, GameManager::levelNo, store.getInt(SaveKeys::kTrainType), Difficulty::current());
    GameObject* train = playerTrain.get();
    TrainScript* ts = train ? train->getComponent<TrainScript>() : nullptr;
    const bool ourJourney = LinkedJourney::active() || RunRecorder::inJourneyScene(runtime(), GameManager::levelNo);
    // The GHOST switch hides the kept best; a run the player chose to race still rides.
    if ((store.getInt(SaveKeys::kGhost, 1) == 0 && !racing) || !best || !ts || RunReplay::pending || !ourJourney) {
        if (marker) marker->gameObject().setActive(false);
        gameObject().setActive(false);
        return;
    }
    run_ = *best;
    route_ = ts->totalTurns;
    for (int p = 0; p <= static_cast<int>(TrainPath::fourthRightPath); ++p)
        arrays_.push_back(ts->waypoints(static_cast<TrainPath>(p)));
    transform().setPosition(train->transform().position());
    transform().setRotation(train->transform().rotation());
    playerLast_ = train->transform().position();
    startedAt_ = runtime().time().time;
    running_ = true;
    showMarker();
}

void GhostTrain::update() {
    if (!running_) return;
    double ms = std::round((runtime().time().time - startedAt_) * 1000.0);
    const std::uint32_t now = ms <= 0 ? 0u : static_cast<std::uint32_t>(ms);
    // A speed is stamped with the frame that set it, after that frame's move: it moves the
    // train from the next frame on.
    while (nextSpeed_ < run_.speeds.size() && run_.speeds[nextSpeed_].atMs < now)
        speed_ = run_.speeds[nextSpeed_++].speed;
    while (nextTurn_ < run_.turns.size() && run_.turns[nextTurn_].atMs <= now) flags_ = run_.turns[nextTurn_++].flags;
    // At the end of its run the ghost stands where the best run ended, as the journey does.
    const int s = now >= run_.endMs ? 0 : speed_;
    if (!GameManager::isGameOver) follow(runtime().time().deltaTime, s, RunRecord::unpackFlags(flags_));
    if (GameObject* train = playerTrain.get()) {
        Vec3 p = train->transform().position();
        playerTravelled_ += distance(p, playerLast_);
        playerLast_ = p;
    }
    showMarker();
}

// The player's train's own step (TrainScript::update), with the run's speed and turns.
void GhostTrain::follow(float dt, int s, const TurnFlags& flags) {
    const std::size_t pathLength = arrays_.empty() ? 0 : arrays_[0].size();
    RouteChoice choice = RouteTable::select(route_, flags, currentPoint_, pathLength);
    if (choice.kind == RouteChoice::Kind::Nothing) return;
    float d = 0;
    if (choice.kind == RouteChoice::Kind::Follow) {
        auto& arr = arrays_[static_cast<std::size_t>(choice.path)];
        if (static_cast<std::size_t>(currentPoint_) >= arr.size()) return;
        if (GameObject* w = arr[static_cast<std::size_t>(currentPoint_)].get()) {
            Vec3 target = w->transform().position();
            Vec3 before = transform().position();
            d = WaypointStep::moveToward(gameObject(), target, dt * static_cast<float>(s) * 0.5f);
            travelled_ += distance(before, transform().position());
            if (distance(transform().position(), target) > 1e-3f) transform().lookAt(target);
        }
    }
    if (d <= TrainScript::reachDistanceFor(s)) ++currentPoint_;
}

// The mark stands as far from the player's mark as the ghost is from the train.
void GhostTrain::showMarker() {
    Slider* bar = progressBar.get();
    RectTransform* m = marker.get();
    if (!bar || !m || barWidth <= 0) return;
    float span = bar->maxValue - bar->minValue;
    float v = bar->value() + (travelled_ - playerTravelled_);
    float k = span > 0 ? std::clamp((v - bar->minValue) / span, 0.0f, 1.0f) : 0.0f;
    m->anchoredPosition.x = barLeft + k * barWidth - m->sizeDelta.x * 0.5f;
}

}  // namespace ml
