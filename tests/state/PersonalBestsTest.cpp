/*
 * Checks the best time and best accuracy kept for a journey, separately per country and
 * difficulty. A finished run goes to record(), which compares it with what is stored, writes what
 * improved and returns a result that completionLine() turns into text. For the card, read()
 * fetches the stored pair and cardLine() words it. The country comes from TRAIN_TYPE in the store
 * in both directions, so the tests set it before they record or read.
 */
#include <gtest/gtest.h>

#include "state/Difficulty.h"
#include "state/PersonalBests.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

struct PersonalBestsTest : ::testing::Test {
    test::TestRuntime t;
};

// The country tag stands before the journey number and the difficulty suffix at the very end, so
// LEVEL_PAK_11_BEST_TIME_EXPERT carries both.
TEST_F(PersonalBestsTest, KeysPerJourneyAndCountry) {
    EXPECT_EQ(SaveKeys::levelBestTime(true, 3), "LEVEL_3_BEST_TIME");
    EXPECT_EQ(SaveKeys::levelBestAccuracy(true, 3), "LEVEL_3_BEST_ACCURACY");
    EXPECT_EQ(SaveKeys::levelBestTime(false, 11), "LEVEL_PAK_11_BEST_TIME");
    EXPECT_EQ(SaveKeys::levelBestAccuracy(false, 0), "LEVEL_PAK_0_BEST_ACCURACY");
    // Standard's keys are the ones from before difficulties; the others carry a suffix, and a
    // stored difficulty out of range is standard.
    const struct {
        int difficulty;
        const char *time, *accuracy, *run;
    } keys[] = {
        {Difficulty::kRelaxed, "LEVEL_3_BEST_TIME_RELAXED", "LEVEL_3_BEST_ACCURACY_RELAXED", "BEST_RUN_3_RELAXED"},
        {Difficulty::kStandard, "LEVEL_3_BEST_TIME", "LEVEL_3_BEST_ACCURACY", "BEST_RUN_3"},
        {Difficulty::kExpert, "LEVEL_3_BEST_TIME_EXPERT", "LEVEL_3_BEST_ACCURACY_EXPERT", "BEST_RUN_3_EXPERT"},
        {7, "LEVEL_3_BEST_TIME", "LEVEL_3_BEST_ACCURACY", "BEST_RUN_3"},
    };
    for (auto& k : keys) {
        EXPECT_EQ(SaveKeys::levelBestTime(true, 3, k.difficulty), k.time);
        EXPECT_EQ(SaveKeys::levelBestAccuracy(true, 3, k.difficulty), k.accuracy);
        EXPECT_EQ(SaveKeys::bestRun(true, 3, k.difficulty), k.run);
    }
    EXPECT_EQ(SaveKeys::levelBestTime(false, 11, Difficulty::kExpert), "LEVEL_PAK_11_BEST_TIME_EXPERT");
    EXPECT_EQ(SaveKeys::bestRun(false, 11, Difficulty::kRelaxed), "BEST_RUN_PAK_11_RELAXED");
}

// A best set on one difficulty leaves the other two as they were, and the card reads the
// bests of the difficulty chosen.
TEST_F(PersonalBestsTest, EachDifficultyKeepsItsOwnBests) {
    const int all[] = {Difficulty::kRelaxed, Difficulty::kStandard, Difficulty::kExpert};
    for (int d : all) {
        SCOPED_TRACE(Difficulty::name(d));
        t.store.setInt(SaveKeys::kTrainType, 1);
        // All three difficulties are set back on each pass, because the pass before left its
        // improved 150 s and 90 % under its own difficulty.
        for (int other : all) {  // an earlier best on every difficulty: 200 s at 50 %
            t.store.setInt(SaveKeys::levelBestTime(true, 5, other), 200);
            t.store.setInt(SaveKeys::levelBestAccuracy(true, 5, other), 50);
        }
        // The difficulty is passed in and does not follow the stored choice: when the standard
        // pass begins, the inner loop of the pass before has left expert selected. The run beats
        // both old values, and the result still carries the earlier 200 s.
        PersonalBests::Result r = PersonalBests::record(5, 150, 90, d);
        EXPECT_TRUE(r.newTime);
        EXPECT_EQ(r.before.seconds, 200);
        for (int other : all) {
            const PersonalBests::Record rec = PersonalBests::read(true, 5, other);
            EXPECT_EQ(rec.seconds, other == d ? 150 : 200) << Difficulty::name(other);
            EXPECT_EQ(rec.accuracy, other == d ? 90 : 50) << Difficulty::name(other);
            // read() with just a journey number takes the difficulty from the store, so the choice
            // is switched before each card line. 150 s is shown as 02:30 and 200 s as 03:20.
            Difficulty::set(other);
            EXPECT_EQ(PersonalBests::cardLine(PersonalBests::read(5)),
                      other == d ? "Best 02:30, accuracy 90%" : "Best 03:20, accuracy 50%");
        }
    }
}

// Time and accuracy are judged separately, lower being better for one and higher for the other, so
// the stored pair may come from two different runs. With 175 s and 93 % stored, a run of 161 s and
// 79 % leaves 161 s and 93 %.
TEST_F(PersonalBestsTest, ACompletedRunKeepsTheBetterOfEachValue) {
    const struct {
        const char* what;
        int oldSeconds, oldAccuracy;  // stored before (0 0: never completed)
        int seconds, accuracy;        // the run
        int wantSeconds, wantAccuracy;
        bool newTime, newAccuracy;
        // The gain is the old time minus the new one, 175 - 161 = 14 s. A first completion has
        // nothing to compare with, so its line names the time alone although both flags are set.
        const char* line;
    } cases[] = {
        {"first completion", 0, 0, 161, 79, 161, 79, true, true, "New best: 02:41"},
        {"faster, less accurate", 175, 93, 161, 79, 161, 93, true, false, "New best: 02:41, 14 s faster"},
        {"slower, more accurate", 150, 60, 161, 86, 150, 86, false, true, "Best: 02:30; best accuracy 86%"},
        {"both beaten", 175, 60, 161, 86, 161, 86, true, true, "New best: 02:41, 14 s faster; best accuracy 86%"},
        {"equal time is no new best", 161, 79, 161, 79, 161, 79, false, false, "Best: 02:41"},
        {"a zero-accuracy first run", 0, 0, 90, 0, 90, 0, true, true, "New best: 01:30"},
        {"under a second counts as one", 0, 0, 0, 100, 1, 100, true, true, "New best: 00:01"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.store.setInt(SaveKeys::kTrainType, 1);
        // Both values are written afresh for each row, since the rows share journey 4 and record()
        // has just changed them.
        t.store.setInt("LEVEL_4_BEST_TIME", c.oldSeconds);
        t.store.setInt("LEVEL_4_BEST_ACCURACY", c.oldAccuracy);
        PersonalBests::Result r = PersonalBests::record(4, c.seconds, c.accuracy, Difficulty::kStandard);
        EXPECT_EQ(r.newTime, c.newTime);
        EXPECT_EQ(r.newAccuracy, c.newAccuracy);
        EXPECT_EQ(t.store.getInt("LEVEL_4_BEST_TIME"), c.wantSeconds);
        EXPECT_EQ(t.store.getInt("LEVEL_4_BEST_ACCURACY"), c.wantAccuracy);
        EXPECT_EQ(PersonalBests::completionLine(r), c.line);
        EXPECT_FALSE(t.store.has("LEVEL_PAK_4_BEST_TIME")) << "the other country's record is its own";
    }
}

// No difficulty is stored here, so the card reads the standard bests, which matches the difficulty
// given to record().
TEST_F(PersonalBestsTest, PakistanRunsWriteTheirOwnKeysAndTheCardReadsThem) {
    t.store.setInt(SaveKeys::kTrainType, 2);
    EXPECT_EQ(PersonalBests::cardLine(PersonalBests::read(2)), "No best yet");
    PersonalBests::record(2, 125, 93, Difficulty::kStandard);
    EXPECT_EQ(t.store.getInt("LEVEL_PAK_2_BEST_TIME"), 125);
    EXPECT_FALSE(t.store.has("LEVEL_2_BEST_TIME"));
    EXPECT_EQ(PersonalBests::cardLine(PersonalBests::read(2)), "Best 02:05, accuracy 93%");
    // Switching the country changes what the same call finds: journey 2 has a best of 125 s under
    // the PAK key and none under the other.
    t.store.setInt(SaveKeys::kTrainType, 1);
    EXPECT_EQ(PersonalBests::cardLine(PersonalBests::read(2)), "No best yet");
}

}  // namespace
}  // namespace ml
