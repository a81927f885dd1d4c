// The autopilot over each journey: simulated seconds per wall-clock second (the
// counter "sim_s", a rate) at 60 frames per second with the first train.
//   cmake --preset release -B build/release -DMAINLINE_BENCH=ON
//   cmake --build build/release --target autopilot_bench && build/release/bench/autopilot_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/null/HeadlessGame.h"
#include "world/Autopilot.h"
#include "scenes/LevelScenes.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace {

using namespace ml;

// One journey from scene load to two seconds after its end; returns game seconds driven.
double driveOnce(int level, bool& completed) {
    HeadlessGame game;
    Runtime& rt = *game;
    MemoryStore& store = game.store;
    GameManager::init();
    seedFirstRun(store);
    store.setInt(SaveKeys::kTrainType, 1);
    store.setInt(SaveKeys::kSelectedTrain, 1);
    store.setInt(SaveKeys::kFirstTimeTutorial, 100);
    registerLevelScenes(rt.scenes(), defaultLevelsDir());
    GameManager::startJourney();
    GameManager::levelNo = level;
    rt.loadSceneNow("Level" + std::to_string(level));
    Autopilot pilot(rt);
    double endedAt = -1;
    for (int frame = 0; frame < 60 * 3600; ++frame) {
        pilot.beforeFrame();
        rt.frame(1.0 / 60);
        if (GameManager::isGameOver && endedAt < 0) endedAt = rt.time().unscaledTime;
        if (endedAt >= 0 && rt.time().unscaledTime > endedAt + 2) break;
    }
    completed = GameManager::isGameOver && GameManager::Lvl_XP == 1000;
    return rt.time().time;
}

void BM_AutopilotJourney(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    double simulated = 0;
    bool completed = false;
    for (auto _ : state) simulated += driveOnce(level, completed);
    state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["completed"] = completed ? 1 : 0;
}
BENCHMARK(BM_AutopilotJourney)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
