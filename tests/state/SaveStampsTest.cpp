#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/SaveStamps.h"

namespace ml {
namespace {

constexpr std::int64_t kHour = 3600 * kTicksPerSecond;

TEST(ExitTime, EncodesUtcTicksWithTheLocalMarker) {
    // Local 2026-12-21 09:30 at UTC+5: the stamp holds the UTC moment 04:30.
    FixedClock clock(ticksFromCivil({2026, 12, 21, 9, 30, 0}), 5 * kHour);
    std::int64_t utc = ticksFromCivil({2026, 12, 21, 4, 30, 0});
    std::string text = exitTimeNow(clock);
    EXPECT_EQ(text, std::to_string(utc + INT64_MIN));  // T − 2^63
    EXPECT_EQ(text[0], '-');
    EXPECT_EQ(decodeExitTime(text, clock), clock.nowLocalTicks());
}

TEST(ExitTime, RoundTripGivesTheWholeSecondsAway) {
    FixedClock clock(ticksFromCivil({2026, 12, 21, 9, 30, 0}), 5 * kHour);
    std::string text = exitTimeNow(clock);
    clock.advance(90.75);
    EXPECT_EQ(secondsAwaySince(text, clock), 90);        // fraction dropped
    clock.set(ticksFromCivil({2026, 12, 21, 9, 0, 0}));  // clock set back
    EXPECT_EQ(secondsAwaySince(text, clock), -1800);
}

TEST(ExitTime, KindsOfTheTwoHighBits) {
    FixedClock clock(ticksFromCivil({2026, 1, 1, 12, 0, 0}), 2 * kHour);
    std::int64_t utc = ticksFromCivil({2026, 1, 1, 10, 0, 0});
    std::int64_t localTicks = ticksFromCivil({2026, 1, 1, 12, 0, 0});
    // Plain ticks of unspecified kind are taken as local time.
    EXPECT_EQ(secondsAwaySince(std::to_string(localTicks), clock), 0);
    // UTC-marked ticks are converted to local time.
    EXPECT_EQ(secondsAwaySince(std::to_string(utc | (std::int64_t{1} << 62)), clock), 0);
    // Local marker with the bit-62 flag also set still reads the low 62 bits.
    std::int64_t both =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(packExitTime(utc)) | (std::uint64_t{1} << 62));
    EXPECT_EQ(secondsAwaySince(std::to_string(both), clock), 0);
}

TEST(ExitTime, TextsThatAreNotASigned64BitDecimal) {
    FixedClock clock(ticksFromCivil({2026, 1, 1, 12, 0, 0}));
    for (const char* bad : {"", " ", "-", "+5", " 5", "5 ", "12a", "1.5", "0x10", "9223372036854775808",
                            "-9223372036854775809", "99999999999999999999", "--5",
                            // a valid number whose ticks lie after 9999-12-31
                            "3155378976000000000"})
        EXPECT_EQ(decodeExitTime(bad, clock), std::nullopt) << '"' << bad << '"';
    EXPECT_TRUE(decodeExitTime("0", clock).has_value());
    EXPECT_TRUE(decodeExitTime("3155378975999999999", clock).has_value());
    EXPECT_TRUE(decodeExitTime("-9223372036854775808", clock).has_value());  // UTC tick 0 with the marker
}

TEST(AcceptDay, EnglishWeekdayOfTheLocalDate) {
    struct Case {
        CivilTime local;
        std::int64_t offset;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{
             {{2026, 12, 20, 12, 0, 0}, 0, "Sunday"},
             {{2026, 12, 21, 12, 0, 0}, 0, "Monday"},
             {{2026, 12, 22, 12, 0, 0}, 0, "Tuesday"},
             {{2026, 12, 23, 12, 0, 0}, 0, "Wednesday"},
             {{2026, 12, 24, 12, 0, 0}, 0, "Thursday"},
             {{2026, 12, 25, 12, 0, 0}, 0, "Friday"},
             {{2026, 12, 26, 12, 0, 0}, 0, "Saturday"},
             // Just after local midnight east of UTC: the local date counts.
             {{2026, 12, 21, 0, 30, 0}, 5 * kHour, "Monday"},
         }) {
        FixedClock clock(ticksFromCivil(c.local), c.offset);
        EXPECT_EQ(weekdayNameToday(clock), c.name);
    }
}

}  // namespace
}  // namespace ml
