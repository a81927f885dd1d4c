/*
 * Checks how the train follows waypoints: reach distance, speed, facing, choice of path at turns,
 * and the running sound. Tests build a scene with the train at the origin, set the static
 * GameManager fields that steer it, step frames and read its position, index and sound. In a frame
 * the train may advance one waypoint and move toward the current one, at half of
 * GameManager::speed in units per second. The reach test still runs when time is frozen, so index
 * and position can change independently.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "motion/TrainScript.h"
#include "state/GameManager.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

// A train at the origin and a straight line of waypoints along +z.
struct TrainFixture : ::testing::Test {
    test::GameRuntime t;
    TrainScript* train = nullptr;
    AudioSource* sound = nullptr;
    GameObject* look = nullptr;

    // Creates one object per point and keeps their order, since the index into the returned list
    // is the train's current point.
    std::vector<Ref<GameObject>> line(Scene& s, const std::string& prefix, std::vector<Vec3> points) {
        std::vector<Ref<GameObject>> out;
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto& w = s.create(prefix + std::to_string(i));
            w.transform().setPosition(points[i]);
            out.emplace_back(&w);
        }
        return out;
    }

    // Unlike the fixtures that step a frame themselves, this only loads the scene, so a test can
    // set the speed before the first update. With the default code the train follows path alone,
    // and the turn arrays stay empty.
    void build(std::vector<Vec3> points, const std::string& code = "100", bool withPivot = false) {
        t.scene("level1", [&](Scene& s) {
            auto& obj = s.create("Train");
            sound = &obj.addComponent<AudioSource>();
            train = &obj.addComponent<TrainScript>();
            train->trainSound = sound;
            train->totalTurns = code;
            train->path = line(s, "p", points);
            // Without this, Look_Obj stays empty, and the train turns to its waypoint by another
            // rule, as the two facing tests show.
            if (withPivot) {
                look = &s.create("Look_Obj");
                train->Look_Obj = look;
            }
        });
    }
    Vec3 pos() const { return train->transform().position(); }
};

TEST_F(TrainFixture, ReachDistanceAndPitchBySpeed) {
    struct Case {
        int speed;
        float reach, pitch;
    };
    // The pairs sit on both sides of each reach limit: 160, 140, 120 and 70 belong to the longer
    // reach, one less to the shorter. Pitch is speed / 50, capped at 1, so 25 gives 0.5.
    for (Case c : {Case{200, 8, 1}, Case{160, 8, 1}, Case{159, 7, 1}, Case{140, 7, 1}, Case{139, 6, 1}, Case{120, 6, 1},
                   Case{119, 5, 1}, Case{70, 5, 1}, Case{69, 3, 1}, Case{51, 3, 1}, Case{50, 3, 1}, Case{25, 3, 0.5f},
                   Case{0, 3, 0}}) {
        EXPECT_EQ(TrainScript::reachDistanceFor(c.speed), c.reach) << c.speed;
        EXPECT_FLOAT_EQ(TrainScript::pitchFor(c.speed), c.pitch) << c.speed;
    }
    // And through a frame of the behaviour.
    build({{0, 0, 100}});
    GameManager::speed = 140;
    t.frames(1);
    EXPECT_EQ(train->getReachDistance(), 7);
    GameManager::speed = 25;
    t.frames(1);
    EXPECT_FLOAT_EQ(sound->pitch(), 0.5f);
}

TEST_F(TrainFixture, MovesSpeedTimesHalfPerSecondTowardTheWaypoint) {
    build({{0, 0, 100}, {0, 0, 200}});
    GameManager::speed = 100;
    t.frames(1);
    EXPECT_NEAR(pos().z, 100.0f * 0.5f / 60.0f, 1e-4);  // 0.8333 per frame
    EXPECT_NEAR(pos().x, 0.0f, 1e-6);
    // With the first frame this makes a full second: 100 * 0.5 = 50 units. The waypoint is still
    // 50 away, beyond the reach of 5, so the index stays 0.
    t.frames(59);
    EXPECT_NEAR(pos().z, 50.0f, 1e-3);
    EXPECT_EQ(train->getCurrentPoint(), 0);
}

TEST_F(TrainFixture, StartClearsPauseFlag) {
    // Set before the scene exists, so it must be the train's start that clears it.
    GameManager::isGamePause = true;
    build({{0, 0, 10}});
    t.frames(1);
    EXPECT_FALSE(GameManager::isGamePause);
}

TEST_F(TrainFixture, StandingTrainAdvancesOncePerFrameWhileWithinReach) {
    // Speed 0, reach 3: points at 2, 2.5, 3 are "reached" one per frame; 5 is not.
    build({{0, 0, 2}, {0, 0, 2.5f}, {0, 0, 3}, {0, 0, 5}, {0, 0, 6}});
    GameManager::speed = 0;
    // Three points are within reach already, yet one frame advances the index by one only. The
    // point at exactly 3 counts as reached later, so the limit is inclusive.
    t.frames(1);
    EXPECT_EQ(train->getCurrentPoint(), 1);
    t.frames(2);
    EXPECT_EQ(train->getCurrentPoint(), 3);
    // Extra frames show that the index waits for the point at 5 while the train stands.
    t.frames(5);
    EXPECT_EQ(train->getCurrentPoint(), 3);
    EXPECT_EQ(pos(), (Vec3{0, 0, 0}));
}

TEST_F(TrainFixture, PauseFreezesMotionButNotTheReachTest) {
    build({{0, 0, 2}, {0, 0, 2.5f}, {0, 0, 50}});
    GameManager::speed = 100;
    t->time().timeScale = 0;
    t.frames(4);
    EXPECT_EQ(pos(), (Vec3{0, 0, 0}));
    EXPECT_EQ(train->getCurrentPoint(), 2);  // 2 and 2.5 are within reach 5
    t->time().timeScale = 1;
    t.frames(1);
    EXPECT_GT(pos().z, 0.0f);
}

TEST_F(TrainFixture, EndOfRouteRestsShortOfTheLastWaypoint) {
    build({{0, 0, 10}, {0, 0, 20}});
    GameManager::speed = 60;  // 0.5 per frame, reach 3
    // At 0.5 per frame this would cover 100 units, so the train must have come to rest by itself.
    t.frames(200);
    // The index equals the number of points, which marks the end of the route.
    EXPECT_EQ(train->getCurrentPoint(), 2);
    Vec3 rest = pos();
    EXPECT_NEAR(rest.z, 17.0f, 0.51f);  // within reach of 20, not on it
    t.frames(30);
    EXPECT_EQ(pos(), rest);
    EXPECT_EQ(train->getCurrentPoint(), 2);
}

TEST_F(TrainFixture, UnknownRouteCodeNeverMoves) {
    // The letters are lower case, unlike the code "1L2R" that another test follows, so the match
    // depends on case. The first point is within reach from the start, so an index of 0 shows that
    // the reach test is skipped too.
    build({{0, 0, 2}, {0, 0, 50}}, "1l2r");
    GameManager::speed = 100;
    t.frames(30);
    EXPECT_EQ(pos(), (Vec3{0, 0, 0}));
    EXPECT_EQ(train->getCurrentPoint(), 0);
    EXPECT_TRUE(sound->isPlaying());  // the sound steps still run
}

TEST_F(TrainFixture, FacingWithoutAndWithPivotAtStandstill) {
    // Without a pivot a standing train snaps to face its waypoint (off to +x).
    build({{10, 0, 0}});
    GameManager::speed = 0;
    t.frames(1);
    EXPECT_NEAR(train->transform().forward().x, 1.0f, 1e-4);
}

TEST_F(TrainFixture, PivotKeepsRotationAtStandstillAndSwingsWhenMoving) {
    // The waypoint lies 45° to the side, so the x part of a forward vector that faces it is the
    // square root of 0.5.
    build({{10, 0, 10}}, "100", true);
    GameManager::speed = 0;
    t.frames(1);
    EXPECT_EQ(train->transform().rotation(), Quat{});
    EXPECT_NEAR(look->transform().forward().x, std::sqrt(0.5f), 1e-4);  // the pivot faces the waypoint
    GameManager::speed = 10;
    // The swing expected from this frame is 45 * 3 / 60 = 2.25°.
    t.frames(1);
    // One frame swings by 3/60 of the 45° between them.
    EXPECT_NEAR(angleBetween(train->transform().rotation(), Quat{}), 45.0f * 3.0f / 60.0f, 0.05f);
}

TEST_F(TrainFixture, TurnFlagSwitchesArrayAtTheSameIndex) {
    t.scene("level2", [&](Scene& s) {
        auto& obj = s.create("Train");
        train = &obj.addComponent<TrainScript>();
        // All three arrays share point 0, so the index reaches 1 whichever is in use. Their second
        // points lie toward -x, +x and +z, so the direction of the next move tells which array the
        // train follows.
        train->totalTurns = "1L2R";
        train->path = line(s, "p", {{0, 0, 1}, {-100, 0, 1}});
        train->firstRightPath = line(s, "r", {{0, 0, 1}, {100, 0, 1}});
        train->firstLeftPath = line(s, "l", {{0, 0, 1}, {0, 0, 100}});
    });
    GameManager::speed = 60;
    t.frames(1);  // point 0 reached (1 unit away)
    t.frames(1);
    EXPECT_GT(pos().x, 0.0f);  // firstRightPath before any turn
    GameManager::isFirstLeftTurn = true;
    Vec3 before = pos();
    // The flag takes effect on the next frame and the index stays 1; only the array it points into
    // changes.
    t.frames(1);
    EXPECT_GT(pos().z, before.z);  // heading for firstLeftPath[1]
    // With both turns now taken, the train goes back to the main path at the same index.
    GameManager::isFirstRightTurn = true;
    before = pos();
    t.frames(1);
    EXPECT_LT(pos().x, before.x);  // now path[1]
}

TEST_F(TrainFixture, ShorterAlternativeArrayStandsWithoutAdvancing) {
    t.scene("level3", [&](Scene& s) {
        auto& obj = s.create("Train");
        train = &obj.addComponent<TrainScript>();
        // Until the right turn is flagged, this code follows firstLeftPath, which has a single
        // point. The index passes it and then has nothing to aim at, so the train stands although
        // path has more points.
        train->totalTurns = "1L";
        train->path = line(s, "p", {{0, 0, 1}, {0, 0, 2}, {0, 0, 50}});
        train->firstLeftPath = line(s, "l", {{0, 0, 1}});
    });
    GameManager::speed = 60;
    t.frames(5);
    EXPECT_EQ(train->getCurrentPoint(), 1);  // firstLeftPath has no point 1
    GameManager::isFirstRightTurn = true;    // "1L" examines R1
    // path[1] at z = 2 is within the reach of 3 from where the train stands, so one frame is
    // enough to advance.
    t.frames(1);
    EXPECT_EQ(train->getCurrentPoint(), 2);
}

TEST_F(TrainFixture, GameOverStopsSoundAndTrainInTheSameFrame) {
    build({{0, 0, 100}});
    GameManager::speed = 100;
    t.frames(2);
    ASSERT_TRUE(sound->isPlaying());
    GameManager::isGameOver = true;
    // Read before the game over frame runs, so any movement in that frame would fail the last
    // check.
    Vec3 at = pos();
    t.frames(1);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(train->getIsSoundOn());
    t.frames(10);
    EXPECT_EQ(pos(), at);
}

TEST_F(TrainFixture, RunningSoundRules) {
    build({{0, 0, 1000}});
    GameManager::speed = 0;
    t.frames(1);
    EXPECT_FALSE(sound->isPlaying());
    // The smallest speed above zero already starts the sound.
    GameManager::speed = 1;
    t.frames(1);
    EXPECT_TRUE(sound->isPlaying());
    // Standstill stops it.
    GameManager::speed = 0;
    t.frames(1);
    EXPECT_FALSE(sound->isPlaying());
    // Pause stops it, resume starts it again.
    GameManager::speed = 40;
    t.frames(1);
    // This is the game's own pause flag; the time scale is left alone, so the sound reacts to the
    // flag itself.
    GameManager::isGamePause = true;
    t.frames(1);
    EXPECT_FALSE(sound->isPlaying());
    GameManager::isGamePause = false;
    t.frames(1);
    EXPECT_TRUE(sound->isPlaying());
    // Sound switched off while playing: keeps playing, and standstill does not stop it.
    GameManager::setSoundOnOff(1);
    GameManager::speed = 0;
    t.frames(1);
    EXPECT_TRUE(sound->isPlaying());
    // The next pause stops it, and it does not start again while the setting is off.
    GameManager::isGamePause = true;
    t.frames(1);
    GameManager::isGamePause = false;
    GameManager::speed = 40;
    // The train is moving and no longer paused, which would start the sound if the setting were
    // on.
    t.frames(3);
    EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
}  // namespace ml
