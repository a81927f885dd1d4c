/*
 * Plays one scene from a seeded first-run profile to its end or to the time limit, as fast as the
 * frames can be computed. Each step lets the autopilot act, advances the game by 1/60 s and then
 * samples the movers, in that order. The game's state is partly static, so it is set again before
 * the scene loads, and the results are copied out by value before the runtime goes away.
 */
#include "AutopilotDrive.h"

#include <cstdio>
#include <cstdlib>

#include "world/Autopilot.h"
#include "world/MoverWatch.h"
#include "scenes/TestLevel.h"
#include "scenes/LevelScenes.h"
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml::test {

DriveResult driveScene(const std::string& scene, int country, bool tutorial, double limitSeconds) {
    TestRuntime t;
    GameManager::init();
    seedFirstRun(t.store);
    t.store.setInt(SaveKeys::kTrainType, country);
    t.store.setInt(SaveKeys::kSelectedTrain, country == 1 ? 1 : 4);
    t.store.setInt(SaveKeys::kFirstTimeTutorial, tutorial ? 0 : 100);
    registerTestLevel(t->scenes());
    registerLevelScenes(t->scenes(), MAINLINE_SOURCE_DIR "/levels");
    // As the loading step leaves the shared state.
    GameManager::speed = 0;
    GameManager::isGameOver = false;
    GameManager::isTrainStop = false;
    GameManager::speedLimit = 50;
    // "Level11" gives 11. "TestLevel" does not begin with "Level", so levelNo keeps its value.
    if (scene.rfind("Level", 0) == 0) GameManager::levelNo = std::stoi(scene.substr(5));
    DriveResult r;
    // A scene that fails to load returns the defaults, neither completed nor failed.
    if (!t->loadSceneNow(scene)) return r;
    Autopilot pilot(*t);
    MoverWatch movers(*t);
    movers.afterFrame();
    const double dt = 1.0 / 60;
    double endedAt = -1;
    const bool trace = std::getenv("AUTOPILOT_TRACE") != nullptr;
    for (int frame = 0; frame < static_cast<int>(limitSeconds * 60); ++frame) {
        pilot.beforeFrame();
        t->frame(dt);
        movers.afterFrame();
        if (trace && frame % 600 == 0)
            std::printf("  %6.1f s speed %3d limit %3d min %2d acc %3d: %s\n", t->time().time, GameManager::speed,
                        GameManager::speedLimit, GameManager::speedLimit_Min, GameManager::accuracy,
                        pilot.status().c_str());
        if (GameManager::isGameOver && endedAt < 0) endedAt = t->time().unscaledTime;
        // Runs on for 1.5 s of unscaled time, so the closing panels can appear before they are
        // read.
        if (endedAt >= 0 && t->time().unscaledTime > endedAt + 1.5) break;
    }
    r.lastStatus = pilot.status();
    r.turnTaps = pilot.counts().turnTaps;
    r.throttleMoves = pilot.counts().throttleMoves;
    r.brakePresses = pilot.counts().brakePresses;
    for (auto& m : movers.movers()) r.movers.push_back({m.name, m.travelled, m.waypoint, m.starts});
    r.simulated = t->time().time;
    r.accuracy = GameManager::accuracy;
    if (auto* gp = GamePlayManager::instance.get()) {
        r.timer = gp->timer;
        r.secondsLeft = gp->secTimer;
    }
    // The game is over after a failure too, so the XP must also match.
    r.completed = GameManager::isGameOver && GameManager::Lvl_XP == 1000;
    if (auto* h = GeneralFunctions::instance.get()) {
        // Running out of simulated time leaves both completed and failed false.
        if (h->popupBG.size() > 2 && h->popupBG[2] && h->popupBG[2]->activeSelf()) {
            r.failed = true;
            if (h->gameOverMsg) r.failure = h->gameOverMsg->text();
        }
    }
    return r;
}

}  // namespace ml::test
