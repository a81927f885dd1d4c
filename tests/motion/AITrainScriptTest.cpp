/*
 * Drives an engine and its coach along waypoint paths in small built scenes, and checks their
 * speeds and the start, stop, arrival, pause and game over rules. Most tests call build, which
 * loads a fresh scene and steps one frame so that both wait at their starting places. A test then
 * sets isAITrainStart on the engine, steps frames and compares z positions and the current point.
 * The start reaches the coach through the engine's Coach list, after which the coach follows a
 * path of its own.
 */
#include <gtest/gtest.h>

#include "motion/AITrainScript.h"
#include "motion/AI_Coach.h"
#include "state/GameManager.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

// Numbering starts at 1, so the first point lies one spacing ahead of the origin: count 5 and
// spacing 10 give z = 10, 20, 30, 40, 50.
std::vector<Ref<GameObject>> waypoints(Scene& s, const std::string& prefix, int count, float spacing, float x = 0) {
    std::vector<Ref<GameObject>> out;
    for (int i = 1; i <= count; ++i) {
        auto& w = s.create(prefix + std::to_string(i));
        w.transform().setPosition({x, 0, spacing * static_cast<float>(i)});
        out.emplace_back(&w);
    }
    return out;
}

struct AITrainFixture : ::testing::Test {
    test::GameRuntime t;
    AITrainScript* engine = nullptr;
    AI_Coach* coach = nullptr;
    GameObject* red = nullptr;
    GameObject* green = nullptr;

    void build(int enginePoints, int coachPoints, float spacing = 1000) {
        t.scene("level5", [&](Scene& s) {
            auto& e = s.create("AITrain");
            engine = &e.addComponent<AITrainScript>();
            engine->path = waypoints(s, "e", enginePoints, spacing);
            auto& c = s.create("Coach1");
            c.transform().setPosition({5, 0, 0});
            coach = &c.addComponent<AI_Coach>();
            coach->path = waypoints(s, "c", coachPoints, spacing, 5);
            engine->Coach = {Ref<GameObject>(&c)};
            red = &s.create("Red");
            green = &s.create("Green");
            green->setActive(false);
            engine->redLight = red;
            engine->greenLight = green;
        });
        t.frames(1);  // starts: everything waiting
    }
    float engineZ() const { return engine->transform().position().z; }
    float coachZ() const { return coach->transform().position().z; }
};

TEST_F(AITrainFixture, RateDependsOnPathLength) {
    struct Case {
        int points;
        float perSecond;
    };
    // Four points is the longest path tried at 75 and five the shortest at 35. With points 1000
    // apart nothing arrives within the 60 frames, so z after that second equals the speed. Each
    // round builds a new scene and refreshes the pointers.
    for (Case c : {Case{1, 75}, Case{4, 75}, Case{5, 35}, Case{12, 35}}) {
        build(c.points, 12);
        engine->isAITrainStart = true;
        t.frames(60);
        EXPECT_NEAR(engineZ(), c.perSecond, 0.01f) << c.points;
        EXPECT_NEAR(coachZ(), 35.0f, 0.01f);  // a coach always runs at 35
    }
}

TEST_F(AITrainFixture, WaitsUntilStarted) {
    build(5, 5);
    t.frames(30);
    EXPECT_EQ(engineZ(), 0.0f);
    EXPECT_FALSE(coach->isAIStart);
}

TEST_F(AITrainFixture, StopAndRestartResumesTowardTheSameWaypointWhileCoachesRunOn) {
    build(5, 5, 10);
    engine->isAITrainStart = true;
    t.frames(30);  // 17.5 units: 10 and 20 are within reach 7, heading for 30
    int point = engine->getCurrentPoint();
    EXPECT_EQ(point, 2);
    engine->isAITrainStart = false;  // "AITrainStop"
    float stoppedAt = engineZ();
    float coachAt = coachZ();
    t.frames(30);
    EXPECT_EQ(engineZ(), stoppedAt);
    EXPECT_GT(coachZ(), coachAt);  // the coach runs on
    EXPECT_TRUE(coach->isAIStart);
    engine->isAITrainStart = true;
    t.frames(1);
    EXPECT_EQ(engine->getCurrentPoint(), point);
    EXPECT_GT(engineZ(), stoppedAt);
}

TEST_F(AITrainFixture, ArrivalSwitchesCoachesOffAndAStartDoesNothing) {
    // The engine's only point is at 10, within reach 7 after 3 units. The coach's path runs to 50,
    // out of its reach for the whole second at 35 per second, so the engine's arrival is what
    // stops it.
    build(1, 5, 10);
    engine->isAITrainStart = true;
    t.frames(60);
    EXPECT_EQ(engine->getCurrentPoint(), 1);
    EXPECT_FALSE(coach->isAIStart);
    float coachAt = coachZ();
    float engineAt = engineZ();
    engine->isAITrainStart = true;
    t.frames(10);
    EXPECT_FALSE(coach->isAIStart);
    EXPECT_EQ(coachZ(), coachAt);
    EXPECT_EQ(engineZ(), engineAt);
}

TEST_F(AITrainFixture, GameOverStopsEngineAndCoachesTogetherForGood) {
    build(5, 5);
    engine->isAITrainStart = true;
    t.frames(10);
    GameManager::isGameOver = true;
    t.frames(1);
    float e = engineZ(), c = coachZ();
    EXPECT_FALSE(engine->isAITrainStart);
    EXPECT_FALSE(coach->isAIStart);
    engine->isAITrainStart = true;  // a later start has no effect
    t.frames(10);
    EXPECT_EQ(engineZ(), e);
    EXPECT_EQ(coachZ(), c);
}

TEST_F(AITrainFixture, PauseFreezesButReachTestRuns) {
    t.scene("level6", [&](Scene& s) {
        auto& e = s.create("AITrain");
        engine = &e.addComponent<AITrainScript>();
        // Coach stays empty here, so the engine must also run without coaches.
        engine->path = waypoints(s, "e", 5, 3);  // 3, 6, 9, ... : first within 7
    });
    t.frames(1);
    engine->isAITrainStart = true;
    t->time().timeScale = 0;
    // More frames than the two advances need, so the index halts because 9 is too far, not because
    // time ran out.
    t.frames(5);
    EXPECT_EQ(engineZ(), 0.0f);
    EXPECT_EQ(engine->getCurrentPoint(), 2);  // 3 and 6 within 7; 9 is not
}

TEST_F(AITrainFixture, SignalOnForUserTrainIsIdempotentAndSkipsMissingLamps) {
    build(5, 5);
    engine->signalOnForUserTrain();
    // A repeated call must leave the lamps as they are, not toggle them back.
    engine->signalOnForUserTrain();
    EXPECT_FALSE(red->activeSelf());
    EXPECT_TRUE(green->activeSelf());
    // With the red reference emptied, the call must skip that lamp and still light the green one.
    engine->redLight.reset();
    green->setActive(false);
    engine->signalOnForUserTrain();
    EXPECT_TRUE(green->activeSelf());
}

}  // namespace
}  // namespace ml
