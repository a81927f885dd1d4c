// The journey on each difficulty: its time limit, the over-speed check and what a completion
// keeps.
#include "JourneyFixture.h"
#include "journey/StopJudge.h"
#include "state/Difficulty.h"

namespace ml::test {

TEST_F(JourneyTest, TheTimeLimitFollowsTheDifficulty) {
    // The standard limit of 120 s is doubled on difficulty 0 and cut to four fifths on difficulty
    // 2, which gives 96 s, shown as 01:36.
    const struct {
        int stored;  // -1: never chosen
        int limit;
        const char* shown;
    } cases[] = {{-1, 120, "02:00"}, {1, 120, "02:00"}, {0, 240, "04:00"}, {2, 96, "01:36"}};
    for (auto c : cases) {
        // The store keeps its values across loads, so the case with nothing stored has to come
        // first.
        if (c.stored >= 0) t.store.setInt(SaveKeys::kDifficulty, c.stored);
        load();
        EXPECT_EQ(gp().timer, c.limit) << c.stored;
        EXPECT_EQ(text("timerLbl"), c.shown) << c.stored;
    }
}

// One check at speed 59 and one at 60 under a limit of 50, then one under the minimum.
TEST_F(JourneyTest, TheOverSpeedCheckFollowsTheDifficulty) {
    // Accuracy starts at 100 and each penalty costs 7, or 14 on difficulty 2. Difficulty 0 lets 59
    // pass under a limit of 50 and punishes 60, so its column stays at 100 for the first check and
    // then drops to 93.
    const struct {
        int difficulty;
        int after59, after60, afterSlow;
    } cases[] = {{1, 93, 86, 79}, {0, 100, 93, 86}, {2, 86, 72, 58}};
    for (auto c : cases) {
        SCOPED_TRACE(Difficulty::name(c.difficulty));
        t.store.setInt(SaveKeys::kDifficulty, c.difficulty);
        loadAndRelease();
        holdTrainStill();
        GameManager::speedLimit = 50;
        GameManager::speed = 59;
        // Just past the first check, 3 s after the release; each later run of 5 s takes in exactly
        // one more.
        run(3.05);
        EXPECT_EQ(GameManager::accuracy, c.after59);
        GameManager::speed = 60;
        run(5);
        EXPECT_EQ(GameManager::accuracy, c.after60);
        GameManager::speed = 20;
        GameManager::speedLimit_Min = 30;
        run(5);
        EXPECT_EQ(GameManager::accuracy, c.afterSlow);
        // From 10, a penalty of 7 leaves 3, while expert's 14 would give -4 and is held at 0.
        GameManager::accuracy = 10;
        run(5);
        EXPECT_EQ(GameManager::accuracy, c.difficulty == 2 ? 0 : 3) << "never below 0";
    }
}

TEST_F(JourneyTest, AnExpertCompletionKeepsItsBestStarsBesideTheStandardOnes) {
    // The order matters, since each row builds on what the earlier ones stored: 50 on expert must
    // not lower the 2 stars earned at 70, the two runs on other difficulties must not touch them,
    // and 85 raises them to 3.
    const struct {
        int difficulty, accuracy;
        int expertStars;  // stored after the run
    } runs[] = {{2, 70, 2}, {2, 50, 2}, {1, 100, 2}, {0, 100, 2}, {2, 85, 3}};
    GameManager::levelNo = 4;
    for (auto r : runs) {
        SCOPED_TRACE(std::to_string(r.difficulty) + " at " + std::to_string(r.accuracy));
        t.store.setInt(SaveKeys::kDifficulty, r.difficulty);
        load();
        GameManager::accuracy = r.accuracy;
        hud().levelCompleted();
        EXPECT_EQ(t.store.getInt("levelNo4totalStar"), 3) << "every completion stores 3, as always";
        EXPECT_EQ(t.store.getInt("levelNo4totalStar_EXPERT"), r.expertStars);
        EXPECT_EQ(GameManager::Lvl_XP, 1000);
    }
    // Five completions of the same level still count as one level's 3 stars in the total.
    EXPECT_EQ(t.store.getInt(SaveKeys::kAllLvlStar), 3) << "expert stars do not unlock";
}

TEST_F(JourneyTest, AStandardCompletionWritesNoExpertKey) {
    load();
    GameManager::levelNo = 2;
    hud().levelCompleted();
    EXPECT_FALSE(t.store.has("levelNo2totalStar_EXPERT"));
    // Playing on the default difficulty must not write that default into the store.
    EXPECT_FALSE(t.store.has(SaveKeys::kDifficulty));
}

// The verdict on a stop, by difficulty and distance: heard on every difficulty, scored on
// expert only.
TEST(StopJudge, VerdictsByDistance) {
    // Negative metres are short of the mark and positive ones past it. On expert, up to 1.0 m
    // earns 5 points, and the cost then grows with the distance in either direction to 14 for a
    // stop more than 5 m away.
    const struct {
        int difficulty;
        float metres;
        const char* text;
        int change;
    } cases[] = {
        {1, -1.84f, "Stopped 1.8 m short", 0},
        {1, 2.0f, "Stopped 2.0 m past", 0},
        {1, 0.01f, "Stopped on the mark", 0},
        {1, -3.0f, "Stopped 3.0 m short", 0},
        {0, -3.0f, "Stopped 3.0 m short", 0},
        {1, 12.0f, "Stopped 12.0 m past", 0},
        {2, -3.0f, "Stopped 3.0 m short: -4 accuracy", -4},
        {2, 0.0f, "Stopped on the mark: +5 accuracy", 5},
        {2, -1.0f, "Stopped 1.0 m short: +5 accuracy", 5},
        {2, 1.04f, "Stopped 1.0 m past: +5 accuracy", 5},  // judged as shown
        {2, 1.1f, "Stopped 1.1 m past: -2 accuracy", -2},
        {2, -5.0f, "Stopped 5.0 m short: -8 accuracy", -8},
        {2, 5.1f, "Stopped 5.1 m past: -14 accuracy", -14},
        {2, -40.0f, "Stopped 40.0 m short: -14 accuracy", -14},
    };
    for (auto c : cases) {
        // judge works from its two arguments and returns the full change; the limits of 0 and 100
        // come in only when stopped applies it, as the next test shows.
        StopJudge::Verdict v = StopJudge::judge(c.metres, c.difficulty);
        EXPECT_EQ(v.text, c.text) << c.difficulty << " " << c.metres;
        EXPECT_EQ(v.accuracyChange, c.change) << c.difficulty << " " << c.metres;
    }
}

// Applied to the journey: the bonus wins back lost points but never lifts accuracy over 100;
// a penalty stops at 0.
TEST(StopJudge, AppliedToTheAccuracy) {
    const struct {
        int before;
        float metres;
        int after;
        const char* text;
    } cases[] = {{90, 0.4f, 95, "Stopped 0.4 m past: +5 accuracy"},
                 {98, 0.4f, 100, "Stopped 0.4 m past: +2 accuracy"},
                 {100, -0.4f, 100, "Stopped 0.4 m short: precise"},
                 {10, 9.0f, 0, "Stopped 9.0 m past: -10 accuracy"}};
    // StopJudge keeps its state between calls, so it is cleared first to make the count of 4 below
    // exact.
    StopJudge::reset();
    for (auto c : cases) {
        GameManager::accuracy = c.before;
        // The text names the change that really took place: at 98 the bonus of 5 becomes +2, at
        // 100 nothing is left to add and it says "precise", and at 10 the penalty of 14 becomes
        // -10.
        StopJudge::stopped(c.metres, Difficulty::kExpert);
        EXPECT_EQ(GameManager::accuracy, c.after) << c.text;
        EXPECT_EQ(StopJudge::last().text, c.text);
    }
    EXPECT_EQ(StopJudge::stops(), 4);
    StopJudge::reset();
    EXPECT_FALSE(StopJudge::hasVerdict());
}

}  // namespace ml::test
