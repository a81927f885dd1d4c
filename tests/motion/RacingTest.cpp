/*
 * Checks how a racing engine climbs to its maximum speed, slows at a marker, stops, restarts and
 * ends on game over, with its coach following. Speed changes come from routines that step every
 * 0.2 s, which is 12 frames, while movement covers half of Train_Speed in units per second. The
 * tests therefore count frames in twelves and compare Train_Speed, the number of running routines
 * and the distance covered. One extra frame after the start lets the engine notice the flag and
 * begin its climb.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "motion/RACING_AITrainScript.h"
#include "motion/RACING_AI_Coach.h"
#include "state/GameManager.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

struct RacingFixture : ::testing::Test {
    test::GameRuntime t;
    RACING_AITrainScript* engine = nullptr;
    RACING_AI_Coach* coach = nullptr;

    // One far waypoint each, so that nothing arrives during a test.
    template <class Setup>
    void build(Setup&& setup) {
        // setup runs while the scene is still being built, before the first frame, so the engine
        // already has the test's values when it starts and picks its maximum.
        t.scene("level8", [&](Scene& s) {
            auto& e = s.create("RACING_AITrain");
            engine = &e.addComponent<RACING_AITrainScript>();
            auto& ew = s.create("e1");
            ew.transform().setPosition({0, 0, 100000});
            engine->path = {Ref<GameObject>(&ew)};
            auto& c = s.create("Coach1");
            coach = &c.addComponent<RACING_AI_Coach>();
            auto& cw = s.create("c1");
            cw.transform().setPosition({0, 0, 100000});
            coach->path = {Ref<GameObject>(&cw)};
            engine->Coach = {Ref<GameObject>(&c)};
            setup(*engine);
        });
        t.frames(1);
    }
    void build() {
        build([](RACING_AITrainScript&) {});
    }
    float z() const { return engine->transform().position().z; }
};

TEST_F(RacingFixture, DefaultMaximumReachedAfter62StepsThen31UnitsPerSecond) {
    build();
    EXPECT_EQ(engine->Train_Speed, 0.0f);
    engine->isAITrainStart = true;
    t.frames(1);  // Increase_Speed starts here
    EXPECT_TRUE(engine->SpeedBool);
    EXPECT_TRUE(coach->isAIStart);
    // Each 12 frames add 1, so 61 steps give 61 and the next one reaches 62.
    t.frames(12 * 61);
    EXPECT_EQ(engine->Train_Speed, 61.0f);
    t.frames(12);  // 12.4 s after release
    EXPECT_EQ(engine->Train_Speed, 62.0f);
    EXPECT_EQ(coach->Train_Speed, 62.0f);
    EXPECT_EQ(engine->runningRoutines("Increase_Speed"), 1);
    // The climb is still counted as running when 62 is reached; it ends on its next wake, without
    // adding to the speed.
    t.frames(12);
    EXPECT_EQ(engine->Train_Speed, 62.0f);
    EXPECT_EQ(engine->runningRoutines("Increase_Speed"), 0);
    float before = z();
    t.frames(60);
    EXPECT_NEAR(z() - before, 31.0f, 0.01f);
}

TEST_F(RacingFixture, LowMaximumStillClimbsTo50) {
    build([](RACING_AITrainScript& e) { e.Train_Speed_MAX = 40; });
    engine->isAITrainStart = true;
    // 15 s hold 75 steps of 0.2 s, more than the 50 needed, so 50 is where the climb ends and not
    // a value caught on the way.
    t.seconds(15);
    EXPECT_EQ(engine->Train_Speed, 50.0f);
}

TEST_F(RacingFixture, SlowingMarkerBringsCruisingSpeedTo2After6Seconds) {
    build();
    engine->isAITrainStart = true;
    t.seconds(13);
    ASSERT_EQ(engine->Train_Speed, 62.0f);
    engine->Speed_Limit();
    // Slowing takes 2 per step: 62 - 29 * 2 = 4, and the thirtieth step gives 2, where it stays.
    t.frames(12 * 29);
    EXPECT_EQ(engine->Train_Speed, 4.0f);
    t.frames(12);  // 30 steps, 6 s
    EXPECT_EQ(engine->Train_Speed, 2.0f);
    EXPECT_EQ(coach->Train_Speed, 2.0f);
    t.seconds(2);
    EXPECT_EQ(engine->Train_Speed, 2.0f);
    float before = z();
    t.frames(60);
    EXPECT_NEAR(z() - before, 1.0f, 0.01f);  // crawls at 1 unit per second
}

TEST_F(RacingFixture, DecreaseIsIgnoredWhileSpeedDecreIsCleared) {
    build();
    engine->isAITrainStart = true;
    t.seconds(13);
    engine->SpeedDECRE = false;  // as after Racing_AI_START() / Racing_AI_STOP()
    engine->Speed_Limit();
    t.seconds(2);
    EXPECT_EQ(engine->Train_Speed, 62.0f);
}

TEST_F(RacingFixture, StopIsDeadAndARestartClimbsWithTwoCopies) {
    build();
    engine->isAITrainStart = true;
    t.frames(1 + 12 * 10);
    ASSERT_EQ(engine->Train_Speed, 10.0f);
    engine->isAITrainStart = false;
    float at = z();
    t.frames(1);
    EXPECT_EQ(engine->Train_Speed, 0.0f);
    EXPECT_EQ(coach->Train_Speed, 0.0f);
    EXPECT_FALSE(engine->SpeedBool);
    EXPECT_FALSE(coach->isAIStart);
    t.frames(24);
    EXPECT_EQ(z(), at);
    EXPECT_EQ(engine->Train_Speed, 0.0f);  // the old climb still re-arms, but is forced back
    engine->isAITrainStart = true;
    t.frames(1);
    EXPECT_EQ(engine->runningRoutines("Increase_Speed"), 2);
    // Two copies each add 1 at both of the two steps in 24 frames: 2 * 2 = 4.
    t.frames(24);
    EXPECT_EQ(engine->Train_Speed, 4.0f);  // +2 every 0.2 s
}

TEST_F(RacingFixture, GameOverStopsOpponentAndCoachesInTheSameFrame) {
    build();
    engine->isAITrainStart = true;
    t.seconds(3);
    GameManager::isGameOver = true;
    // Taken before the frame that sees game over, so the later comparison also proves that nothing
    // moved in that frame.
    float e = z(), c = coach->transform().position().z;
    t.frames(1);
    EXPECT_FALSE(engine->isAITrainStart);
    EXPECT_FALSE(coach->isAIStart);
    t.frames(30);  // a climb still re-arming changes nothing: the step forces 0 first
    EXPECT_EQ(z(), e);
    EXPECT_EQ(coach->transform().position().z, c);
}

TEST_F(RacingFixture, RandomMaximumIsOneOfTheFirstFourCandidates) {
    const std::vector<float> candidates{55, 60, 65, 70, 999};
    for (int run = 0; run < 8; ++run) {
        // A fixed seed for each run gives different picks that repeat from one test run to the
        // next.
        t.random = SeededRandom(static_cast<std::uint32_t>(run));
        build([&](RACING_AITrainScript& e) {
            e.RandomMAX_SPEED = true;
            e.Train_RandomSpeed = candidates;
        });
        // The search covers the first four entries and yields begin() + 4 when the value is
        // absent, so picking the fifth, 999, would fail.
        EXPECT_NE(std::find(candidates.begin(), candidates.begin() + 4, engine->Train_Speed_MAX),
                  candidates.begin() + 4)
            << engine->Train_Speed_MAX;
    }
    // Fewer candidates than four is a scene error, but never reads out of range.
    build([](RACING_AITrainScript& e) {
        e.RandomMAX_SPEED = true;
        e.Train_RandomSpeed = {58};
    });
    EXPECT_EQ(engine->Train_Speed_MAX, 58.0f);
}

}  // namespace
}  // namespace ml
