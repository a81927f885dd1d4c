#include "journey/RunRecorder.h"

#include <algorithm>
#include <cmath>

#include "journey/BestRun.h"
#include "journey/RunReplay.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"
#include "state/LinkedJourney.h"
#include "state/SaveKeys.h"

namespace ml {

void RunRecorder::awake() {
    instance = this;
}

void RunRecorder::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void RunRecorder::start() {
    startedAt_ = runtime().time().time;
    started_ = true;
    sample();
}

std::uint32_t RunRecorder::nowMs() const {
    double ms = std::round((runtime().time().time - startedAt_) * 1000.0);
    return ms <= 0 ? 0u : static_cast<std::uint32_t>(ms);
}

void RunRecorder::update() {
    if (closed_) return;
    sample();
    if (GameManager::isGameOver) closed_ = true;  // the journey ended another way
}

// The speed moves in the timed phase of a frame (the throttle's ramp, the brake), after the
// trains have moved: a new speed seen now was set in the frame before, and is stamped so.
// The turn flags are set by the turn keys in the input phase of this frame.
void RunRecorder::sample() {
    const std::uint32_t ms = nowMs();
    if (run_.speeds.empty() || run_.speeds.back().speed != GameManager::speed)
        run_.speeds.push_back({std::min(previousMs_, ms), GameManager::speed});
    const std::uint8_t flags = RunRecord::packFlags(TurnFlags::current());
    if ((run_.turns.empty() ? 0 : run_.turns.back().flags) != flags) run_.turns.push_back({ms, flags});
    previousMs_ = ms;
}

bool RunRecorder::inJourneyScene(const Runtime& runtime, int level) {
    const Scene* s = runtime.activeScene();
    if (!s) return false;
    const std::string n = std::to_string(level);
    return s->name() == "Level" + n || s->name() == "level" + n;
}

void RunRecorder::journeyCompleted(SettingsStore& store, int difficulty) {
    RunRecorder* r = instance.get();
    if (!r || !r->started_ || r->closed_) return;
    r->sample();
    r->closed_ = true;
    // A replay is not a new run; a level file driven by hand is no journey of the map.
    if (RunReplay::pending || (!LinkedJourney::active() && !inJourneyScene(r->runtime(), GameManager::levelNo))) return;
    RunRecord& run = r->run_;
    run.completed = true;
    run.endMs = r->nowMs();
    run.accuracy = GameManager::accuracy;
    run.level = GameManager::levelNo;
    const bool india = SaveKeys::isIndia(store.getInt(SaveKeys::kTrainType));
    run.trainType = india ? 1 : 2;
    const int train = store.getInt(SaveKeys::kSelectedTrain);
    const bool ours = india ? train >= 1 && train <= 3 : train >= 4 && train <= 6;
    run.train = ours ? train : india ? 1 : 4;
    run.difficulty = difficulty;
    if (LinkedJourney::active()) {
        run.level = 0;
        run.journeyKey = LinkedJourney::key;
        BestRun::offerLinked(store, run, difficulty);
        return;
    }
    BestRun::offer(store, run, difficulty);
}

}  // namespace ml
