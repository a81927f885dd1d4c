// The saved-progress store on a real file: how long a durable write keeps the
// main loop waiting, and what a read costs (reads come from memory).
//
// The file goes to $MAINLINE_BENCH_DIR, or the temporary folder; point it at
// the disk that holds the profile to measure that disk.
//
// Targets at the game's pace (BM_DurableWritePaced): write p99 under 0.1 ms, worst write
// under 2 ms on a machine that is not overloaded (a write returns once committed: WAL with
// synchronous=NORMAL commits without an fsync, and the checkpoint runs on a thread of its
// own); read under 100 ns.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backends/sqlite/SqliteStore.h"

namespace ml {
namespace {

constexpr int kKeys = 200;  // about as many keys as a played-through profile holds

struct BenchFile {
    std::filesystem::path dir;
    BenchFile() {
        const char* where = std::getenv("MAINLINE_BENCH_DIR");
        std::filesystem::path base = where && *where ? where : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "mainline-store-bench-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        dir = mkdtemp(buf.data());
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string path() const { return (dir / "progress.db").string(); }
};

std::vector<std::string> keys() {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back("TRAIN_" + std::to_string(i % 6 + 1) + "_KEY_" + std::to_string(i));
    return k;
}

void seed(SettingsStore& s, const std::vector<std::string>& k) {
    for (int i = 0; i < kKeys; ++i) s.setInt(k[i], i);
}

// Involuntary context switches of this thread so far: the scheduler took the CPU away.
long preemptions() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_nivcsw;
}

// Median, 99th percentile and worst of the single writes, in microseconds. On a loaded
// machine the worst write is often one the scheduler preempted; max_own_us is the worst
// of the writes that ran without being preempted (they may still wait on I/O or a lock),
// which is the store's own worst case.
void reportLatency(benchmark::State& state, std::vector<double>& us, std::vector<double>& own) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
    state.counters["max_own_us"] = own.empty() ? 0.0 : *std::max_element(own.begin(), own.end());
    state.counters["preempted"] = static_cast<double>(us.size() - own.size());
}

template <typename Write>
void durableWrites(benchmark::State& state, Write write,
                   std::chrono::steady_clock::duration gap = std::chrono::steady_clock::duration::zero()) {
    BenchFile file;
    SqliteStore store(file.path(), [&](const std::string& line) { state.SkipWithError(line.c_str()); });
    const auto k = keys();
    seed(store, k);
    std::vector<double> us, own;
    us.reserve(1 << 16);
    own.reserve(1 << 16);
    std::int32_t n = 0;
    for (auto _ : state) {
        const long p0 = preemptions();
        auto t0 = std::chrono::steady_clock::now();
        write(store, k[static_cast<std::size_t>(n % kKeys)], n);
        auto t1 = std::chrono::steady_clock::now();
        const double took = std::chrono::duration<double, std::micro>(t1 - t0).count();
        us.push_back(took);
        if (preemptions() == p0) own.push_back(took);
        ++n;
        if (gap.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(gap);
            state.ResumeTiming();
        }
    }
    reportLatency(state, us, own);
}

void BM_DurableWriteInt(benchmark::State& state) {
    durableWrites(state, [](SettingsStore& s, const std::string& key, std::int32_t n) { s.setInt(key, n); });
}
BENCHMARK(BM_DurableWriteInt)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// "EXIT_TIME"-like stamps: a short string every time.
void BM_DurableWriteString(benchmark::State& state) {
    durableWrites(state, [](SettingsStore& s, const std::string& key, std::int32_t n) {
        s.setString(key, "12/21/2026 09:30:" + std::to_string(n % 60));
    });
}
BENCHMARK(BM_DurableWriteString)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// At the game's pace, and faster: one write every millisecond (sixteen a frame; the game
// writes a few a scene). Between writes the checkpoint thread has the file to itself.
void BM_DurableWritePaced(benchmark::State& state) {
    durableWrites(
        state, [](SettingsStore& s, const std::string& key, std::int32_t n) { s.setInt(key, n); },
        std::chrono::milliseconds(1));
}
BENCHMARK(BM_DurableWritePaced)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ReadInt(benchmark::State& state) {
    BenchFile file;
    const auto k = keys();
    {
        SqliteStore writer(file.path());
        seed(writer, k);
    }
    SqliteStore store(file.path());  // loaded from the file, as at start-up
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(k[i]));
        i = i + 1 == k.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_ReadInt);

// Opening a profile: the integrity check and loading every row.
void BM_OpenProfile(benchmark::State& state) {
    BenchFile file;
    const auto k = keys();
    {
        SqliteStore writer(file.path());
        seed(writer, k);
    }
    for (auto _ : state) {
        SqliteStore store(file.path());
        benchmark::DoNotOptimize(store.has(k[0]));
    }
}
BENCHMARK(BM_OpenProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ml
