// `levels check` over every shipped journey: parsing, the whole-journey rules and the
// drives (the careful one on each of the three difficulties and the one that leaves the
// first turn untaken), wall time for all twelve files together.
//   cmake --preset release -B build/release -DMAINLINE_BENCH=ON
//   cmake --build build/release --target levels_check_bench && build/release/bench/levels_check_bench
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/LevelsCommand.h"
#include "scenes/LevelScenes.h"

namespace {

void BM_LevelsCheckAllJourneys(benchmark::State& state) {
    std::vector<std::string> args{"check"};
    for (int n = 0; n < 12; ++n) args.push_back(ml::defaultLevelsDir() + "/Level" + std::to_string(n) + ".json");
    int exitCode = -1;
    for (auto _ : state) {
        std::ostringstream out, err;
        exitCode = ml::runLevelsCommand(args, out, err);
        benchmark::DoNotOptimize(out);
    }
    state.counters["files"] = 12;
    state.counters["passed"] = exitCode == 0 ? 1 : 0;
}
BENCHMARK(BM_LevelsCheckAllJourneys)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
