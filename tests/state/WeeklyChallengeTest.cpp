/*
 * Checks a challenge worked out from a UTC time: it must hold from Monday to Sunday and vary over
 * a year. Both tests turn dates into ticks through one helper; the first compares moments inside
 * the week and just outside it, the second steps through 52 Mondays.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/DateTime.h"
#include "state/WeeklyChallenge.h"

namespace ml {
namespace {

std::int64_t utc(int y, int m, int d, int h = 0) {
    return ticksFromCivil({y, m, d, h, 0, 0});
}

TEST(WeeklyChallenge, OneJourneyAndDifficultyFromMondayToSunday) {
    // 2027-01-04 is a Monday.
    const WeeklyChallenge mon = WeeklyChallenge::forUtcTicks(utc(2027, 1, 4));
    const WeeklyChallenge sun = WeeklyChallenge::forUtcTicks(utc(2027, 1, 10, 23));
    EXPECT_EQ(mon.week, sun.week);
    EXPECT_EQ(mon.journey, sun.journey);
    EXPECT_EQ(mon.difficulty, sun.difficulty);
    EXPECT_EQ(WeeklyChallenge::forUtcTicks(utc(2027, 1, 3, 23)).week, mon.week - 1) << "Sunday is the week before";
    EXPECT_EQ(WeeklyChallenge::forUtcTicks(utc(2027, 1, 11)).week, mon.week + 1);
}

TEST(WeeklyChallenge, OverAYearEveryJourneyAndDifficultyComesUp) {
    std::set<int> journeys, difficulties;
    int repeats = 0, last = -1;
    for (int w = 0; w < 52; ++w) {
        const WeeklyChallenge c = WeeklyChallenge::forUtcTicks(utc(2027, 1, 4) + w * 7 * kTicksPerDay);
        ASSERT_GE(c.journey, 0);
        ASSERT_LT(c.journey, WeeklyChallenge::kJourneys);
        ASSERT_GE(c.difficulty, 0);
        ASSERT_LE(c.difficulty, 2);
        journeys.insert(c.journey);
        difficulties.insert(c.difficulty);
        // Counts the weeks whose journey equals the week before's. Starting `last` at -1, which no
        // journey may be, keeps the first week out; up to 9 repeats pass.
        repeats += c.journey == last;
        last = c.journey;
    }
    EXPECT_EQ(journeys.size(), 12u);
    EXPECT_EQ(difficulties.size(), 3u);
    EXPECT_LT(repeats, 10);
}

}  // namespace
}  // namespace ml
