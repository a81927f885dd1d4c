// Ambient animators: station characters, swaying, spinning, pulsing, fading and the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/Sound_Manager.h"
#include "platform/AudioSource.h"
#include "platform/render/Animation.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenery/Character_Animation.h"
#include "scenery/Image_Open_Close.h"
#include "scenery/MoveObject.h"
#include "scenery/Rotate_OBJ.h"
#include "scenery/Scalling.h"
#include "scenery/Sky_Rotation.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Holds every clip name the character cases expect. The helper below gives the list to each
// figure, whichever behaviour is under test.
const std::vector<std::string> kClips = {"sitting", "sit_talk", "idle", "talk", "meeting", "talk_on_phone", "walking"};

// One object "Figure" with `T` on it, set up by `setup`, in a started scene.
template <class T, class Setup>
T& one(test::TestRuntime& t, Setup setup) {
    T* out = nullptr;
    t.scene("Station", [&](Scene& s) {
        GameObject& o = s.create("Figure");
        o.addComponent<Animation>().clips = kClips;
        out = &o.addComponent<T>();
        // Runs while the scene is being built, so the flags it sets are in place before the
        // behaviour's first frame.
        setup(*out);
    });
    // One frame has already passed when a test gets its object, and tests that count frames or
    // seconds have to allow for it.
    t.frames(1);
    return *out;
}

TEST(Character_Animation, FirstTruePoseWinsAndNoneIsIdle) {
    struct Case {
        // Pointers to members let the table name the flag to set; null sets none.
        bool Character_Animation::*flag;
        bool Character_Animation::*also;  // a later flag that must lose
        const char* clip;
    };
    using C = Character_Animation;
    const Case cases[] = {
        {&C::Setting, &C::Walk, "sitting"}, {&C::Setting_Talk, &C::Idle, "sit_talk"},
        {&C::Idle, &C::Stand_Talk, "idle"}, {&C::Stand_Talk, &C::Phone_Talk, "talk"},
        {&C::Mitting, &C::Walk, "meeting"}, {&C::Phone_Talk, &C::Walk, "talk_on_phone"},
        {&C::Walk, nullptr, "walking"},     {nullptr, nullptr, "idle"},
    };
    for (const Case& c : cases) {
        test::TestRuntime t;
        auto& ch = one<Character_Animation>(t, [&](C& b) {
            if (c.flag) b.*c.flag = true;
            if (c.also) b.*c.also = true;
        });
        EXPECT_EQ(ch.gameObject().getComponent<Animation>()->current(), c.clip) << c.clip;
        // The pacing routine runs only when Walk is the pose that won. Where Walk is set as the
        // losing flag, the count must be 0.
        EXPECT_EQ(ch.runningRoutines("waitFor_Walk"), c.flag == &C::Walk && !c.also ? 1 : 0) << c.clip;
    }
}

TEST(Character_Animation, WalkerPacesAndFacesItsWay) {
    test::TestRuntime t;
    auto& ch = one<Character_Animation>(t, [](Character_Animation& b) { b.Walk = true; });
    ch.transform().localScale = {1, 1, 1};
    Transform& tr = ch.transform();
    // Turns after a whole 7 to 9 seconds of walking at 2 units per second.
    double turnedAt = -1;
    // Gives up after 10 seconds' worth of frames. `turnedAt` is then still -1 and the assertion
    // below fails instead of the loop running on.
    for (int i = 0; i < 60 * 10 && turnedAt < 0; ++i) {
        t.frames(1);
        if (!ch.walkingForward()) turnedAt = t->time().time;
    }
    ASSERT_GE(turnedAt, 7.0);
    // The turn is noticed at the end of a frame, so it may be seen up to one frame after the 9
    // seconds.
    EXPECT_LE(turnedAt, 9.0 + 1.0 / 60 + 1e-6);
    EXPECT_NEAR(tr.localPosition.z, 2 * turnedAt, 0.1);
    t.frames(60);
    // One second of walking back covers 2 units: a walker that turned at 8 s, at z 16, is now near
    // 14.
    EXPECT_LT(tr.localPosition.z, 2 * turnedAt - 1.9);
    // The figure faces the other way by having its z scale mirrored, not by a rotation; x keeps
    // its sign.
    EXPECT_EQ(tr.localScale.z, -1);
    EXPECT_EQ(tr.localScale.x, 1);
}

TEST(Character_Animation, IdleWalkerWalksOnForwardWithoutTurning) {
    test::TestRuntime t;
    // Idle wins the choice of clip, yet Walk still moves the figure. Twenty seconds is well past
    // the 9 by which a pacing walker would have turned, and takes it to about z 40.
    auto& ch = one<Character_Animation>(t, [](Character_Animation& b) { b.Idle = b.Walk = true; });
    t.seconds(20);
    EXPECT_EQ(ch.gameObject().getComponent<Animation>()->current(), "idle");
    EXPECT_TRUE(ch.walkingForward());
    EXPECT_NEAR(ch.transform().localPosition.z, 2 * t->time().time, 0.05);
}

TEST(MoveObject, SwaysInsideItsRangeWithoutReachingEitherEnd) {
    test::TestRuntime t;
    auto& m = one<MoveObject>(t, [](MoveObject& b) { b.transform().localPosition = {3, 1, 2}; });
    // The range reaches 20 units from where the object stood at the start, so its middle, used to
    // count crossings below, is x 13.
    EXPECT_EQ(m.startX(), 3);
    EXPECT_EQ(m.endX(), 23);
    float lo = 1e9f, hi = -1e9f;
    int crossings = 0;
    bool above = false;
    for (int i = 0; i < 60 * 6; ++i) {
        t.frames(1);
        float x = m.transform().localPosition.x;
        // The first second is left out because the object sets off from x 3 itself, which would
        // break the lower limit.
        if (t->time().time > 1) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if ((x > 13) != above) ++crossings, above = x > 13;
    }
    EXPECT_GT(lo, 3.5f);
    EXPECT_LT(hi, 22.5f);
    EXPECT_GE(crossings, 10);  // about one direction change every 0.4 s
    EXPECT_EQ(m.transform().localPosition.y, 1);
    EXPECT_EQ(m.transform().localPosition.z, 2);
}

TEST(MoveObject, EndFollowsTheSideAndReEnablingRunsOneChain) {
    struct Case {
        bool left, right;
        float end;
    };
    // From x 5, Left gives 5 + 20 = 25 and wins when both flags are set, right gives 5 - 20 = -15,
    // and with neither the end is 0 and not the starting place.
    for (Case c : {Case{true, true, 25}, Case{false, true, -15}, Case{false, false, 0}}) {
        test::TestRuntime t;
        auto& m = one<MoveObject>(t, [&](MoveObject& b) {
            b.transform().localPosition = {5, 0, 0};
            b.Left = c.left;
            b.right = c.right;
        });
        EXPECT_EQ(m.endX(), c.end);
        EXPECT_EQ(m.runningRoutines("Delay_Move"), 2);  // onEnable and start on first activation
        m.gameObject().setActive(false);
        m.gameObject().setActive(true);
        // Switching off ends both chains. Switching on again starts one from onEnable, as start
        // does not run a second time.
        EXPECT_EQ(m.runningRoutines("Delay_Move"), 1);
    }
}

TEST(Rotate_OBJ, TurnsByItsSpeedPerFrameAboutTheFirstAxisFlagged) {
    struct Case {
        bool z, y, x, left, right;
        Vec3 euler;  // after 10 frames of Speed 3
    };
    // Axes are tried in the order Z, Y, X, and Left beats right. With no axis or no direction
    // flagged the object stays as it was.
    const Case cases[] = {
        {true, true, false, true, false, {0, 0, 30}},   {false, true, true, true, true, {0, 30, 0}},
        {false, false, true, false, true, {-30, 0, 0}}, {true, false, false, false, false, {0, 0, 0}},
        {false, false, false, true, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        test::TestRuntime t;
        auto& r = one<Rotate_OBJ>(t, [&](Rotate_OBJ& b) {
            b.Speed = 3;
            b.Rot_Z = c.z, b.Rot_Y = c.y, b.Rot_X = c.x, b.Left = c.left, b.right = c.right;
        });
        // The helper has already run one frame, so these 9 make 10, and 10 times Speed 3 is 30
        // degrees.
        t.frames(9, 10);  // frame time does not matter: per frame
        // Compares the rotations themselves, since different Euler angles can describe the same
        // one.
        EXPECT_LT(angleBetween(r.transform().localRotation, Quat::euler(c.euler)), 0.01f)
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

TEST(Rotate_OBJ, RandomRotationSwapsDirectionAfterTwoToFourSeconds) {
    test::TestRuntime t;
    auto& r = one<Rotate_OBJ>(t, [](Rotate_OBJ& b) { b.Random_Rotation = true; });
    int first = r.delayTime();
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 4);
    // Stops just short of the swap: the helper's single frame adds less than the 0.1 s held back.
    t.seconds(first - 0.1);
    EXPECT_TRUE(r.Left);
    t.seconds(0.2);
    EXPECT_FALSE(r.Left);
    EXPECT_TRUE(r.right);
    // The delay is read again because a new one may have been drawn at the swap. About 0.1 s of it
    // has already gone, so this wait ends just after the second swap, and too early for a third,
    // which is at least 2 s later.
    t.seconds(r.delayTime());
    EXPECT_TRUE(r.Left);
    EXPECT_FALSE(r.right);
}

TEST(Scalling, PulsesBetweenItsTurningPoints) {
    test::TestRuntime t;
    auto& p = one<Scalling>(t, [](Scalling&) {});
    EXPECT_TRUE(p.growing());  // scale 1 turns to growing in the first frame
    float lo = 9, hi = 0;
    int turns = 0;
    bool growing = true;
    for (int i = 0; i < 600; ++i) {
        t.frames(1);
        float s = p.transform().localScale.x;
        // The pulse starts from scale 1, below its lower turning point of about 1.05, so the first
        // second is not counted. After that it swings between 1.05 and 1.2.
        if (i > 60) lo = std::min(lo, s), hi = std::max(hi, s);
        if (p.growing() != growing) ++turns, growing = p.growing();
    }
    EXPECT_GE(turns, 4);
    EXPECT_GT(lo, 1.04f);
    EXPECT_LT(lo, 1.06f);
    EXPECT_GT(hi, 1.19f);
    EXPECT_LT(hi, 1.21f);
}

TEST(Scalling, SpeedZeroNeverChangesTheScale) {
    test::TestRuntime t;
    auto& p = one<Scalling>(t, [](Scalling& b) { b.Speed = 0; });
    t.frames(100);
    EXPECT_EQ(p.transform().localScale, (Vec3{1, 1, 1}));
    // The direction still switches to growing at scale 1, even though there is no speed to grow
    // with.
    EXPECT_TRUE(p.growing());
}

TEST(Image_Open_Close, FadesTheRawImageOrTheLabelWithGameTime) {
    test::TestRuntime t;
    RawImage* raw = nullptr;
    Label* label = nullptr;
    t.scene("Hud", [&](Scene& s) {
        GameObject& a = s.create("Pic");
        raw = &a.addComponent<RawImage>("tex");
        raw->color = {0.2f, 0.3f, 0.4f, 1};
        a.addComponent<Image_Open_Close>();
        GameObject& b = s.create("Text");
        label = &b.addComponent<Label>("Go");
        // The raw image is the default target, so it has to be switched off here for the label to
        // be faded instead.
        b.addComponent<Image_Open_Close>().RAW_IMG = false;
        b.getComponent<Image_Open_Close>()->TXT = true;
    });
    // Alpha climbs from 0 to 1 in one second and falls back in the next: 1.25 s is a quarter of
    // the way down, at 0.75, and 2.5 s is half way up again.
    for (auto [seconds, alpha] : {std::pair{0.5, 0.5f}, {1.0, 1.0f}, {1.25, 0.75f}, {2.5, 0.5f}}) {
        // Runs just the frames missing up to the wanted time: for 1.25 s that is 75 less the 60
        // already run, so 15.
        t.frames(static_cast<int>(seconds * 60 + 0.5) - static_cast<int>(t->time().frameCount));
        EXPECT_NEAR(raw->color.a, alpha, 0.02f) << seconds;
        EXPECT_NEAR(label->color.a, alpha, 0.02f) << seconds;
    }
    // The colour set above is overwritten, not just its alpha: the label turns yellow, and the
    // picture's red and blue go to 1.
    EXPECT_EQ(raw->color.r, 1);
    EXPECT_EQ(raw->color.b, 1);
    EXPECT_EQ(label->color.r, 1);
    EXPECT_EQ(label->color.g, 1);
    EXPECT_EQ(label->color.b, 0);
    EXPECT_TRUE(raw->enabled);  // no blinking unless asked
}

TEST(Image_Open_Close, BlinksTheRawImageEveryHalfSecond) {
    test::TestRuntime t;
    auto& b = one<Image_Open_Close>(t, [](Image_Open_Close& io) {
        io.gameObject().addComponent<RawImage>("tex");
        io.RAW_IMG_ON_OFF = true;
    });
    auto* raw = b.gameObject().getComponent<RawImage>();
    std::vector<bool> shown;
    // The image switches at 0.5, 1.0 and 1.5 s. Each sample is taken 0.1 s to one side of a
    // switch, so that a frame of rounding cannot change the answer.
    for (double at : {0.4, 0.6, 0.9, 1.1, 1.4, 1.6}) {
        t.frames(static_cast<int>(at * 60 + 0.5) - static_cast<int>(t->time().frameCount));
        shown.push_back(raw->enabled);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, true, false}));
}

TEST(Sky_Rotation, TurnsTheSkyWithGameTimeAndStartsTheRain) {
    test::TestRuntime t;
    MeshRenderer* sky = nullptr;
    AudioSource* rain = nullptr;
    t.scene("Level1", [&](Scene& s) {
        GameObject& sound = s.create("SOUND");
        rain = &sound.addComponent<AudioSource>();
        sound.addComponent<Sound_Manager>().Rain_Sound = rain;
        // A renderer without the sky mesh comes first, so a turner that just took the first
        // renderer it found would turn the wrong one.
        s.create("Ground").addComponent<MeshRenderer>();
        sky = &s.create("Sky").addComponent<MeshRenderer>();
        sky->mesh = std::string(mesh::kSky);
        s.create("SkyTurner").addComponent<Sky_Rotation>();
    });
    t.frames(1);
    EXPECT_TRUE(rain->isPlaying());
    t.frames(179);
    // 180 frames are 3 seconds, so the sky turns by 2 per second.
    EXPECT_NEAR(sky->material(0)->floatProperty, 6.0f, 1e-3f);
    // With game time stopped, frames go on but the sky must hold still.
    t->time().timeScale = 0;
    t.frames(60);
    EXPECT_NEAR(sky->material(0)->floatProperty, 6.0f, 1e-3f);
}

TEST(Sky_Rotation, CalmerMotionHoldsTheCloudsWhereTheyAre) {
    test::TestRuntime t;
    MeshRenderer* sky = nullptr;
    t.scene("Level1", [&](Scene& s) {
        sky = &s.create("Sky").addComponent<MeshRenderer>();
        sky->mesh = std::string(mesh::kSky);
        s.create("SkyTurner").addComponent<Sky_Rotation>();
    });
    t.frames(60);
    const float turned = sky->material(0)->floatProperty;
    EXPECT_GT(turned, 1.9f);
    // Set while the scene is running, so the setting has to be noticed in play and not just at the
    // start.
    t.store.setInt(SaveKeys::kA11yReducedMotion, 1);
    t.frames(120);
    // The sky keeps the angle it had reached; going back to 0 would make the clouds jump.
    EXPECT_FLOAT_EQ(sky->material(0)->floatProperty, turned);
}

TEST(Scalling, CalmerMotionRestsTheKeyAtItsOwnSize) {
    test::TestRuntime t;
    // Set before the object exists, so that not even the first frame may pulse.
    t.store.setInt(SaveKeys::kA11yReducedMotion, 1);
    auto& p = one<Scalling>(t, [](Scalling&) {});
    for (int i = 0; i < 120; ++i) {
        t.frames(1);
        // Checked on each frame, since a look at the last one alone could miss a pulse in between.
        ASSERT_EQ(p.transform().localScale, (Vec3{1, 1, 1})) << "frame " << i;
    }
}

}  // namespace
}  // namespace ml
