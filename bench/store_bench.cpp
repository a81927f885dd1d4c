// The saved-progress store on a real file: how long a durable write keeps the
// main loop waiting, and what a read costs (reads come from memory).
//
// The file goes to $MAINLINE_BENCH_DIR, or the temporary folder; point it at
// the disk that holds the profile to measure that disk.
//
// Targets: durable write p99 under 1 ms, read under 100 ns.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// Median and 99th percentile of the single writes, in microseconds.
void reportLatency(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}

template <typename Write>
void durableWrites(benchmark::State& state, Write write) {
    BenchFile file;
    SqliteStore store(file.path(), [&](const std::string& line) { state.SkipWithError(line.c_str()); });
    const auto k = keys();
    seed(store, k);
    std::vector<double> us;
    us.reserve(1 << 16);
    std::int32_t n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        write(store, k[static_cast<std::size_t>(n % kKeys)], n);
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++n;
    }
    reportLatency(state, us);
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
