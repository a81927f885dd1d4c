#pragma once
// A game on the headless services: a store in memory, a clock fixed at a known morning
// (21 December 2026, 09:30), seeded random numbers and a headless device; no sound, and ads
// only when given. The tests, the level drive of `levels check`, the benchmarks and the fuzz
// targets all assemble their runtime here; the program itself assembles one in app/GameSession.
#include <cstdint>
#include <memory>

#include "backends/null/HeadlessDevice.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"

namespace ml {

class HeadlessGame {
public:
    struct Options {
        std::int64_t clockTicks = ticksFromCivil({2026, 12, 21, 9, 30, 0});
        std::uint32_t seed = 1;
        AdsSdk* ads = nullptr;
    };

    HeadlessGame() : HeadlessGame(Options{}) {}
    explicit HeadlessGame(const Options& o) : clock{o.clockTicks}, random{o.seed} {
        runtime = std::make_unique<Runtime>(Services{&store, &clock, &device, &random, nullptr, o.ads});
    }
    // The runtime goes first: its objects may still use the services while they are destroyed.
    ~HeadlessGame() { runtime.reset(); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Runtime& operator*() { return *runtime; }
    Runtime* operator->() { return runtime.get(); }

    MemoryStore store;
    FixedClock clock;
    SeededRandom random;
    HeadlessDevice device;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace ml
