// Loading a level: parse, validate and compile a level file of 10 km of line
// with 500 markers (plus signals, stations, computer trains and scenery) into a
// scene. Target: under 20 ms for the whole load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backends/null/HeadlessGame.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"

namespace ml {
namespace {

// 10 km: straights and curves, two junctions, 500 markers of several kinds.
std::string tenKilometres() {
    std::string s =
        R"({"route": "1L2R", "timer": 900, "train": {"coaches": 4}, "lines": [{"id": "main", "start": [0, 0, 0], "segments": [)";
    float total = 0;
    // Straights of 400 and curves of 200 alternate, so each pair adds 600. Sixteen pairs give 9600
    // and the straight at i = 32 brings the total to exactly 10000, which ends the loop after 33
    // segments.
    for (int i = 0; total < 10000; ++i) {
        if (i) s += ",";
        if (i % 2 == 0) {
            s += R"({"straight": 400})";
            total += 400;
        } else {
            // Odd i only: i = 1, 5, 9 turn left and i = 3, 7, 11 turn right, so the bends
            // alternate.
            s += R"({"curve": 200, "radius": 900, "turn": ")" + std::string(i % 4 == 1 ? "left" : "right") + R"("})";
            total += 200;
        }
    }
    // The aiTrains entry below names this line by its id and starts at 2100, inside the 2000 to
    // 6000 stretch.
    s += R"(]}, {"id": "loop", "beside": "main", "offset": -7, "from": 2000, "to": 6000}],)";
    s += R"("junctions": [{"at": 3000, "branch": [{"straight": 600}]}, {"at": 7000, "branch": [{"straight": 600}]}],)";
    s += R"("markers": [)";
    // Each entry is the inside of a JSON object without its braces, so that the loop can append
    // the position before closing it.
    const char* kinds[] = {
        R"("name": "120")", R"("name": "80")", R"("name": "W", "behaviours": ["Turn_Signal_Ahead"], "Signal": true)",
        R"("name": "M", "behaviours": ["Min_SpeedLimit"], "Min_Speed_Limit": 20)", R"("name": "Complet")"};
    for (int i = 0; i < 500; ++i) {
        if (i) s += ",";
        // Markers stand 19 apart from 10 to 10 + 499 * 19 = 9491, short of the line's end at
        // 10000. Each of the five kinds appears 100 times.
        s += "{" + std::string(kinds[i % 5]) + R"(, "at": )" + std::to_string(10 + i * 19) + "}";
    }
    s += R"(], "signals": [{"id": "S1", "at": 5000, "warn": 300, "hint": true}],)";
    s += R"("aiTrains": [{"line": "loop", "coaches": 4, "start": 2100, "signalOn": 1500, "signal": "S1"}],)";
    s += R"("stations": [)";
    // Eight stations, from 600 to 9000 in steps of 1200.
    for (int i = 0; i < 8; ++i)
        s += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) + R"(", "at": )" +
             std::to_string(1200 * i + 600) + R"(, "view": {"offset": [-20, 8, -40]}})";
    s += R"(], "tunnels": [{"from": 8000, "length": 400}],)";
    s +=
        R"("props": [{"mesh": "tree", "at": 5, "offset": 20, "every": 50}, {"mesh": "tree", "at": 30, "offset": -25, "every": 80}]})";
    return s;
}

void BM_LoadTenKilometreLevel(benchmark::State& state) {
    HeadlessGame game;  // the compiler reaches the services through the runtime
    // Built once outside the timed loop, so the cost of assembling the string stays out of the
    // result.
    const std::string text = tenKilometres();
    std::size_t objects = 0;
    for (auto _ : state) {
        std::vector<std::string> errors;
        auto level = parseLevelText(text, "bench.json", errors);
        if (!level) {
            // The first parse error becomes the benchmark's message; returning here also leaves
            // the counters unset.
            state.SkipWithError(errors.empty() ? "invalid" : errors[0].c_str());
            return;
        }
        // A fresh scene for every iteration, so objects never pile up. Its destruction at the end
        // of the loop body is part of the measured time.
        Scene scene("bench", game.runtime.get());
        buildLevelScene(*level, scene);
        // Copied out because the scene is gone by the time the counters are set.
        objects = scene.objects().size();
        benchmark::DoNotOptimize(objects);
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadTenKilometreLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ml
