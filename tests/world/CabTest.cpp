// The driver's desk follows the train and the controls: gauge needle, handles, wipers, shake.
#include <gtest/gtest.h>

#include <cmath>

#include "world/CabControls.h"
#include "platform/render/Animation.h"
#include "platform/ui/Slider.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

// Where a part's local +Y points, in its parent's space.
Vec3 pointing(GameObject* o) {
    return o->transform().localRotation * Vec3{0, 1, 0};
}
float degreesBetween(Vec3 a, Vec3 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp prevents that. Neither vector may be zero, since it would have no direction.
    return std::acos(std::clamp(dot(normalize(a), normalize(b)), -1.0f, 1.0f)) / kDeg2Rad;
}

struct Cab : ::testing::Test {
    test::GameRuntime t;
    GameObject *needle = nullptr, *throttle = nullptr, *brake = nullptr, *wiper = nullptr, *camera = nullptr;
    Slider* slider = nullptr;
    ParticleEffect* rain = nullptr;

    void SetUp() override {
        t.scene("Cab", [this](Scene& s) {
            auto& desk = s.create("CabDesk");
            auto& c = desk.addComponent<CabControls>();
            needle = &s.create("Needle", &desk);
            throttle = &s.create("Throttle", &desk);
            brake = &s.create("Brake", &desk);
            wiper = &s.create("Wiper", &desk);
            camera = &s.create("Camera");
            // The rest position is deliberately away from the origin: shake has to be added to it,
            // and code that overwrote the position would be found out.
            camera->transform().localPosition = {1, 2, 3};
            slider = &s.create("speedUpSlider").addComponent<Slider>();
            // The throttle test's setValue(10) therefore means fully open.
            slider->maxValue = 10;
            auto& sky = s.create("Sky");
            rain = &sky.addComponent<ParticleEffect>();
            rain->kind = "rain";
            c.needle = needle, c.throttle = throttle, c.brake = brake, c.camera = camera;
            c.wipers = {Ref<GameObject>(wiper)};
        });
        t.frames(1);
    }
};

TEST_F(Cab, TheNeedleShowsTheSpeedOnTheDial) {
    // 0 at the lower left, 100 straight up, 200 at the lower right; past the dial it stays at the end.
    struct Case {
        int speed;
        Vec3 towards;
    } cases[] = {{0, {-1, -1, 0}}, {100, {0, 1, 0}}, {200, {1, -1, 0}}, {260, {1, -1, 0}}};
    // The dial spans 270 degrees for 200 km/h, or 1.35 degrees per km/h, from 135 degrees left of
    // upright to 135 degrees right. 260 must point where 200 does. The 2 degree tolerance is worth
    // about 1.5 km/h. Only x and y are compared, so a needle tilted towards the eye still passes.
    for (const Case& c : cases) {
        GameManager::speed = c.speed;
        t.frames(1);
        Vec3 p = pointing(needle);
        // Seen from the eye, looking along +Z: +X is to the right.
        EXPECT_LT(degreesBetween({p.x, p.y, 0}, c.towards), 2.0f)
            << c.speed << " km/h points at " << p.x << ", " << p.y;
    }
}

TEST_F(Cab, HandlesFollowThrottleAndBrakeAtAHumanPace) {
    Vec3 rest = pointing(throttle);
    slider->setValue(10);
    // One frame shows how far the handle gets at once, and the following second shows where it
    // settles. If it settles at 60 degrees, the first frame may cover less than 15.
    t.frames(1);
    float early = degreesBetween(pointing(throttle), rest);
    t.seconds(1);
    float opened = degreesBetween(pointing(throttle), rest);
    EXPECT_GT(opened, 50) << "a full throttle pushes the handle forward";
    EXPECT_LT(early, opened / 4) << "the handle moves, it does not jump";
    EXPECT_GT(pointing(throttle).z, rest.z) << "forward is towards the windscreen";

    Vec3 off = pointing(brake);
    // The key stays down until the matching false is queued, so the brake is held for the whole
    // second.
    t->input().queueKey(Key::Down, true);
    t.seconds(1);
    EXPECT_GT(degreesBetween(pointing(brake), off), 50) << "braking pushes the brake handle";
    t->input().queueKey(Key::Down, false);
    t.seconds(1);
    EXPECT_LT(degreesBetween(pointing(brake), off), 1) << "and it comes back when released";
}

TEST_F(Cab, WipersSweepInTheRainAndParkWhenItStops) {
    Quat parked = wiper->transform().localRotation;
    t.seconds(2);
    EXPECT_LT(degreesBetween(pointing(wiper), parked * Vec3{0, 1, 0}), 1) << "dry: parked";
    rain->play();
    float widest = 0;
    // The widest angle over the loop is kept, because the wiper may be anywhere in its sweep on
    // the last frame.
    for (int i = 0; i < 90; ++i) {
        t.frames(1);
        widest = std::max(widest, degreesBetween(pointing(wiper), parked * Vec3{0, 1, 0}));
    }
    EXPECT_GT(widest, 120) << "a sweep crosses the glass";
    // Stopped mid-sweep: the sweep is finished and the wiper parks again.
    t.frames(20);
    // The 20 extra frames are chosen to catch the wiper away from its parking place. If the
    // sweep's timing changes, this is the number to adjust; otherwise the stop below would be
    // tried on a parked wiper.
    ASSERT_GT(degreesBetween(pointing(wiper), parked * Vec3{0, 1, 0}), 5) << "test needs the wiper out on the glass";
    rain->stop();
    t.seconds(2);
    EXPECT_LT(degreesBetween(pointing(wiper), parked * Vec3{0, 1, 0}), 1);
}

TEST_F(Cab, TheViewShakesGentlyAndMoreWithSpeed) {
    // Returns the largest distance from rest during 120 frames. A single reading could fall on a
    // moment when the shake passes through zero.
    auto spread = [&](int speed) {
        GameManager::speed = speed;
        float most = 0;
        for (int i = 0; i < 120; ++i) {
            t.frames(1);
            most = std::max(most, length(camera->transform().localPosition - Vec3{1, 2, 3}));
        }
        return most;
    };
    EXPECT_EQ(spread(0), 0.0f) << "a standing train does not shake";
    float slow = spread(40), fast = spread(160);
    EXPECT_GT(slow, 0.0f);
    EXPECT_GT(fast, slow * 1.5f);
    EXPECT_LT(fast, 0.03f) << "gently: a few centimetres at most";
}

// Calmer motion holds the view still at any speed, from the frame it is chosen.
TEST_F(Cab, WithCalmerMotionTheViewHoldsStill) {
    GameManager::speed = 160;
    // The view is already shaking when the setting changes, so the loop also proves that the
    // setting takes effect while the train is running, and leaves no offset behind.
    t.frames(30);
    t.store.setInt(SaveKeys::kA11yReducedMotion, 1);
    for (int i = 0; i < 120; ++i) {
        t.frames(1);
        ASSERT_EQ(camera->transform().localPosition, (Vec3{1, 2, 3})) << "frame " << i;
    }
    t.store.setInt(SaveKeys::kA11yReducedMotion, 0);
    t.frames(5);
    EXPECT_NE(camera->transform().localPosition, (Vec3{1, 2, 3}));
}

// A crash throws the driver's view forward and knocks it about, then it rests; never with
// calmer motion.
TEST_F(Cab, ACrashJoltsTheViewThenItRests) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm motion" : "normal");
        // The first pass ends with the game over. Clearing that and running two frames gives the
        // second pass a crash of its own.
        GameManager::resetToInitialValues();
        t.store.setInt(SaveKeys::kA11yReducedMotion, calm ? 1 : 0);
        t.frames(2);
        GameManager::isGameOver = true;
        GameManager::failReason = "Train Crash";
        float most = 0;
        for (int i = 0; i < 20; ++i) {
            t.frames(1);
            // The jolt must exceed 0.08, well above the 0.03 limit that the running shake has to
            // stay under, so the one cannot be mistaken for the other.
            most = std::max(most, length(camera->transform().localPosition - Vec3{1, 2, 3}));
        }
        if (calm)
            EXPECT_EQ(most, 0.0f);
        else
            EXPECT_GT(most, 0.08f) << "a jolt, not the running shake";
        // The full jolt time is added to the 20 frames already run, so the jolt is surely over.
        // The comparison is exact, as no small remainder may stay on the camera.
        t.seconds(CabControls::kJoltTime);
        EXPECT_EQ(camera->transform().localPosition, (Vec3{1, 2, 3}));
    }
}

}  // namespace
}  // namespace ml
