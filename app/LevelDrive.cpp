/*
 * Plays one level from start to end in a fresh headless game with the autopilot at the controls,
 * and turns the result into a record and a sentence. driveLevel() prepares the store before the
 * scene loads, then steps pilot and game in turn on a fixed frame time until the journey is over
 * or the time limit runs out. The outcome is read from the game's shared state, so it is gathered
 * while that game still exists. describe() words the finished record.
 */
#include "app/LevelDrive.h"

#include <cmath>
#include <cstdio>

#include "backends/null/HeadlessGame.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelGeometry.h"
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "journey/StopJudge.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"
#include "platform/TriggerVolume.h"
#include "platform/ui/Label.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

constexpr double kFrame = 1.0 / 60;
// After the journey ends: long enough for a crash's delayed failure panel.
constexpr double kAfterEnd = 1.5;

std::string metres(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}

// Samples the line about every 2 m, both ends included, and ignores height: 100 m gives 50 steps
// and 51 points. A train between two samples can therefore read up to about 1 m too far. At least
// one step keeps the division valid on a very short line.
float nearestOn(const levels::TrackPath& line, Vec3 p) {
    const int steps = std::max(1, static_cast<int>(std::ceil(line.length() / 2)));
    float best = 1e30f;
    for (int i = 0; i <= steps; ++i) {
        Vec3 q = line.pointAt(line.length() * static_cast<float>(i) / static_cast<float>(steps));
        best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
    }
    return best;
}

}  // namespace

// Completion is tested first, so it wins if a failure was recorded too.
std::string LevelDrive::describe() const {
    std::string fingers =
        std::to_string(counts.turnTaps) + " turn taps, " + std::to_string(counts.throttleMoves) + " throttle moves";
    if (completed) {
        std::string out = "completed in " + std::to_string(timeUsed) + " of " + std::to_string(timer) +
                          " s, accuracy " + std::to_string(accuracy) + " (" + fingers + ")";
        for (std::size_t i = 0; i < stops.size(); ++i)
            out += (i == 0 ? ", stopped " : ", ") + StopJudge::distanceText(stops[i]);
        return out;
    }
    std::string what = failed ? "\"" + failure + "\"" : "not finished (" + status + ")";
    std::string out = what + " at " + metres(along) + " m along the route on " + (line.empty() ? "no line" : line);
    if (!marker.empty()) out += ", by marker \"" + marker + "\" (" + metres(markerDistance) + " m away)";
    out += ", after " + std::to_string(timeUsed) + " of " + std::to_string(timer) + " s, accuracy " +
           std::to_string(accuracy);
    return out;
}

LevelDrive driveLevel(const LevelDef& level, int skipTurn, int levelNo, int difficulty) {
    HeadlessGame game;
    Runtime& rt = *game;
    MemoryStore& store = game.store;
    GameManager::init();
    // Seeding goes first because it selects a train itself; the values set below must stand over
    // it.
    seedFirstRun(store);
    store.setInt(SaveKeys::kTrainType, 1);
    store.setInt(SaveKeys::kSelectedTrain, 1);
    store.setInt(SaveKeys::kFirstTimeTutorial, 100);
    store.setInt(SaveKeys::kDifficulty, difficulty);
    rt.scenes().add("LevelCheck", [&level](Scene& s) { buildLevelScene(level, s); });
    GameManager::startJourney();
    GameManager::levelNo = levelNo;
    LevelDrive r;
    r.difficulty = difficulty;
    if (!rt.loadSceneNow("LevelCheck")) {
        r.status = "the level scene could not be built";
        return r;
    }
    Autopilot::Options options;
    options.skipTurn = skipTurn;
    Autopilot pilot(rt, options);
    // Enough for the whole countdown and the station stops; the countdown ends a stuck run.
    const double limit = 2.0 * level.timer + 120;
    double endedAt = -1;
    for (long frame = 0; frame < static_cast<long>(limit / kFrame); ++frame) {
        pilot.beforeFrame();
        rt.frame(kFrame);
        // Only the latest stop can be read back, so the count is polled every frame and each new
        // distance is kept at once.
        if (StopJudge::stops() > static_cast<int>(r.stops.size())) r.stops.push_back(StopJudge::last().metres);
        if (GameManager::isGameOver && endedAt < 0) endedAt = rt.time().unscaledTime;
        if (endedAt >= 0 && rt.time().unscaledTime > endedAt + kAfterEnd) break;
    }
    r.status = pilot.status();
    r.counts = pilot.counts();
    r.along = pilot.distanceAlong();
    r.accuracy = GameManager::accuracy;
    r.driven = rt.time().time;
    if (auto* gp = GamePlayManager::instance.get()) {
        // secTimer counts down: with a timer of 300 and 120 left, 180 s were used.
        r.timer = gp->timer;
        r.timeUsed = gp->timer - gp->secTimer;
    }
    r.completed = GameManager::isGameOver && GameManager::Lvl_XP == 1000;
    if (auto* h = GeneralFunctions::instance.get())
        if (h->popupBG.size() > 2 && h->popupBG[2] && h->popupBG[2]->activeSelf()) {
            r.failed = true;
            if (h->gameOverMsg) r.failure = h->gameOverMsg->text();
        }
    // Where the train stands: its line and the marker nearest to it.
    if (GameObject* train = rt.findAny("Train")) {
        Vec3 p = train->transform().position();
        levels::TrackNet net = levels::buildTrackNet(level);
        float best = 1e30f;
        // The half metre works in either order: with a siding at 0.4 m and main at 0.8 m, main
        // replaces the siding, or keeps its place if it came first.
        for (auto& [id, line] : net.lines) {
            float d = nearestOn(*line, p);
            // The main line wins a tie: a siding starts on it.
            if (d < best - 0.5f || (id == "main" && d < best + 0.5f)) best = d, r.line = id;
        }
        // Over 10 m from the chosen line counts as on none, which describe() writes as "no line".
        if (best > 10) r.line.clear();
        best = 1e30f;
        for (auto& o : rt.activeScene()->objects()) {
            auto* tv = o->getComponent<TriggerVolume>();
            if (!tv || tv->moving() || o->name() == "StationStop") continue;
            float d = distance(o->transform().position(), p);
            if (d < best) best = d, r.marker = o->name(), r.markerDistance = d;
        }
        if (best > 100) r.marker.clear();
    }
    return r;
}

}  // namespace ml
