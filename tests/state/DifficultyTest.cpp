/*
 * Checks how a stored number becomes a difficulty and what that difficulty does to time limits,
 * penalties, speeding and the judging of stops, then how accuracy turns into stars. The first test
 * goes through the save store and therefore needs a runtime. The other two pass the difficulty or
 * the accuracy as an argument and run without one.
 */
#include <gtest/gtest.h>

#include "state/Difficulty.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

TEST(Difficulty, AbsentOrUnknownChoicesPlayStandard) {
    test::TestRuntime t;
    EXPECT_EQ(Difficulty::current(), Difficulty::kStandard);  // a player who never chose
    const struct {
        int stored, reads;
    } cases[] = {{0, Difficulty::kRelaxed},
                 {1, Difficulty::kStandard},
                 {2, Difficulty::kExpert},
                 {3, Difficulty::kStandard},
                 {-1, Difficulty::kStandard}};
    // The literal key pins the name used in the save. The values 3 and -1 lie just outside the
    // range 0 to 2 and fall back to standard.
    for (auto c : cases) {
        t.store.setInt("DIFFICULTY", c.stored);
        EXPECT_EQ(Difficulty::current(), c.reads) << c.stored;
    }
    // The loop leaves -1 under the key, so reading 0 afterwards shows that set() replaced it.
    Difficulty::set(Difficulty::kRelaxed);
    EXPECT_EQ(t.store.getInt(SaveKeys::kDifficulty), 0);
    EXPECT_TRUE(t.store.has("DIFFICULTY"));
}

// Standard changes nothing; relaxed gives time and a grace over the limit; expert cuts the
// time to 80 % (rounded up to a second) and doubles the penalties.
TEST(Difficulty, RulesPerDifficulty) {
    // Relaxed doubles the time (130 to 260), expert takes 80 % of it (935 to 748) and turns 7
    // penalty points into 14. The speed columns use a limit of 50: standard and expert punish from
    // 51, relaxed tolerates 59 and punishes from 60. Driving exactly at the limit is never
    // punished.
    const struct {
        int difficulty;
        int limit130, limit935, penalty7;
        bool punished51, punished59, punished60, punishedAtLimit;
    } cases[] = {
        {Difficulty::kStandard, 130, 935, 7, true, true, true, false},
        {Difficulty::kRelaxed, 260, 1870, 7, false, false, true, false},
        {Difficulty::kExpert, 104, 748, 14, true, true, true, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(Difficulty::name(c.difficulty));
        EXPECT_EQ(Difficulty::timeLimit(130, c.difficulty), c.limit130);
        EXPECT_EQ(Difficulty::timeLimit(935, c.difficulty), c.limit935);
        EXPECT_EQ(Difficulty::penaltyPoints(7, c.difficulty), c.penalty7);
        EXPECT_EQ(Difficulty::overSpeedPunished(51, 50, c.difficulty), c.punished51);
        EXPECT_EQ(Difficulty::overSpeedPunished(59, 50, c.difficulty), c.punished59);
        EXPECT_EQ(Difficulty::overSpeedPunished(60, 50, c.difficulty), c.punished60);
        EXPECT_EQ(Difficulty::overSpeedPunished(50, 50, c.difficulty), c.punishedAtLimit);
        EXPECT_EQ(Difficulty::judgesStops(c.difficulty), c.difficulty == Difficulty::kExpert);
    }
    // Both limits in the table give whole seconds at 80 %, so the rounding shows only here.
    EXPECT_EQ(Difficulty::timeLimit(101, Difficulty::kExpert), 81);  // 80.8 rounds up
}

TEST(Difficulty, ExpertStarsAreKeptUnderTheirOwnKeys) {
    EXPECT_EQ(SaveKeys::levelStarsExpert(true, 3), "levelNo3totalStar_EXPERT");
    EXPECT_EQ(SaveKeys::levelStarsExpert(false, 11), "levelNo_PAK11totalStar_EXPERT");
    // Both thresholds are inclusive: 80 earns three stars and 60 two. Anything lower still earns
    // one, even an accuracy of 0.
    const struct { int accuracy, stars; } cases[] = {{100, 3}, {80, 3}, {79, 2}, {60, 2}, {59, 1}, {0, 1}};
    for (auto c : cases) EXPECT_EQ(Difficulty::starsForAccuracy(c.accuracy), c.stars) << c.accuracy;
}

}  // namespace
}  // namespace ml
