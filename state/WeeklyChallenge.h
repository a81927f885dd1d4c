#pragma once
// The weekly challenge: one journey of the map and one difficulty for each week, the same
// for every player without asking a server, from the date alone. Weeks run from Monday
// 00:00 UTC (0001-01-01, the first day of the tick calendar, was a Monday).
#include <cstdint>

namespace ml {

struct WeeklyChallenge {
    std::int64_t week = 0;  // weeks since 0001-01-01
    int journey = 0;        // 0 to 11
    int difficulty = 1;     // 0 relaxed, 1 standard, 2 expert (state/Difficulty.h)

    static constexpr int kJourneys = 12;
    static WeeklyChallenge forUtcTicks(std::int64_t utcTicks);
};

}  // namespace ml
