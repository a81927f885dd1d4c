// Touch look, the orbit camera and the steering slider.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/UiLayout.h"
#include "journey/GeneralFunctions.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "scenery/LeftRight_BTN.h"
#include "scenery/MainCamera.h"
#include "scenery/RCC_CameraOrbit.h"
#include "scenery/TouchScreen_Control.h"
#include "state/GameManager.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RCC_CameraOrbit, ClampAngle) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {400, -20, 80, 40},    // one turn off, then inside
        {-30, -20, 80, -20},   // below the range
        {-400, -20, 80, -20},  // -40 after one turn, then clamped
        {50, -20, 80, 50},         {80, -20, 80, 80},
        {100, -20, 80, 80},        {360, -360, 360, 360},    // exactly one turn is not folded
        {-360, -360, 360, -360},   {730, -1000, 1000, 370},  // folded once only
        {-730, -1000, 1000, -370}, {350, -20, 80, 80},       // no folding of angles inside ±360
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RCC_CameraOrbit::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

struct Orbit {
    RCC_CameraOrbit* orbit = nullptr;
    GameObject* target = nullptr;
};

Orbit orbitScene(test::TestRuntime& t) {
    Orbit o;
    t.scene("level0", [&](Scene& s) {
        o.target = &s.create("Train");
        o.target->transform().setPosition({1, 0, 5});
        GameObject& cam = s.create("OrbitCamera");
        cam.addComponent<Camera>();
        o.orbit = &cam.addComponent<RCC_CameraOrbit>();
        o.orbit->target = o.target;
    });
    t.frames(1);
    return o;
}

TEST(RCC_CameraOrbit, StartsBehindAndAboveTheTargetAlongItsOwnAxes) {
    test::TestRuntime t;
    Orbit o = orbitScene(t);
    EXPECT_EQ(o.orbit->yaw(), -25);
    EXPECT_EQ(o.orbit->pitch(), 0);
    Transform& cam = o.orbit->transform();
    Quat q = Quat::euler(0, -25, 0);
    expectNear(cam.position(), Vec3{1, 0, 5} + q * Vec3{0, 2, -10});
    // 10 behind along its own forward axis, 2 up along its own up axis.
    Vec3 offset = cam.position() - Vec3{1, 0, 5};
    EXPECT_NEAR(dot(offset, cam.forward()), -10, 1e-3f);
    EXPECT_NEAR(dot(offset, cam.up()), 2, 1e-3f);
    // It does not follow a moving target by itself.
    Vec3 before = cam.position();
    o.target->transform().setPosition({50, 0, 50});
    t.frames(10);
    EXPECT_EQ(cam.position(), before);
}

TEST(RCC_CameraOrbit, DragsSwingTheOffsetWithinThePitchLimits) {
    test::TestRuntime t;
    Orbit o = orbitScene(t);
    o.orbit->PlayerRotation(5, 30);  // yaw += 15, pitch -= 30 -> clamped to -20
    EXPECT_FLOAT_EQ(o.orbit->yaw(), -10);
    EXPECT_FLOAT_EQ(o.orbit->pitch(), -20);
    o.orbit->PlayerRotation(0, -150);
    EXPECT_FLOAT_EQ(o.orbit->pitch(), 80);
    Quat q = Quat::euler(80, -10, 0);
    expectNear(o.orbit->transform().position(), Vec3{1, 0, 5} + q * Vec3{0, 2, -10});
    EXPECT_LT(angleBetween(o.orbit->transform().rotation(), q), 0.01f);
}

TEST(RCC_CameraOrbit, LastRotationContinuesFromWhereTheCameraLooks) {
    test::TestRuntime t;
    Orbit o = orbitScene(t);
    // Something else turned the camera: looking 10 degrees up, towards yaw 40.
    o.orbit->transform().setRotation(Quat::euler(-10, 40, 0));
    o.orbit->Last_Rotation();
    EXPECT_NEAR(o.orbit->yaw(), 40, 1e-3f);
    EXPECT_NEAR(o.orbit->pitch(), -10, 1e-3f);  // not 350, which the next drag would clamp to 80
    o.orbit->PlayerRotation(1, 0);
    EXPECT_NEAR(o.orbit->yaw(), 43, 1e-3f);
    EXPECT_NEAR(o.orbit->pitch(), -10, 1e-3f);
}

TEST(TouchScreen_Control, TurnsItsObjectAndTiltsTheMainCameraWithinNinetyDegrees) {
    test::TestRuntime t;
    TouchScreen_Control* look = nullptr;
    GameObject* cam = nullptr;
    t.scene("level0", [&](Scene& s) {
        GameObject& pivot = s.create("CabPivot");
        look = &pivot.addComponent<TouchScreen_Control>();
        s.create("OtherCamera").addComponent<Camera>().depth = 5;
        cam = &s.create("CabCamera", &pivot);
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
        cam->transform().localRotation = Quat::euler(0, 15, 0);
    });
    t.frames(1);
    ASSERT_EQ(look->camera(), cam);  // the tagged camera wins over a deeper one

    look->PlayerRotation(5, 2);
    EXPECT_LT(angleBetween(look->transform().localRotation, Quat::euler(0, 30, 0)), 0.01f);
    EXPECT_FLOAT_EQ(look->pitch(), 12);
    EXPECT_LT(angleBetween(cam->transform().localRotation, Quat::euler(-12, 15, 0)), 0.01f);

    look->PlayerRotation(0, 20);  // 12 + 120, clamped
    EXPECT_FLOAT_EQ(look->pitch(), 90);
    expectNear(cam->transform().localRotation.forward(), {0, 1, 0});  // pitch -90: straight up

    look->PlayerRotation(0, -15);  // back to level: the yaw survived looking straight up
    EXPECT_FLOAT_EQ(look->pitch(), 0);
    EXPECT_LT(angleBetween(cam->transform().localRotation, Quat::euler(0, 15, 0)), 0.05f);

    look->PlayerRotation(0, -40);
    EXPECT_FLOAT_EQ(look->pitch(), -90);
}

TEST(MainCamera, WithoutATagTheRenderersCameraIsMain) {
    test::TestRuntime t;
    Scene& s = t.scene("level0", [](Scene& sc) {
        sc.create("A").addComponent<Camera>().depth = 1;
        sc.create("B").addComponent<Camera>().depth = 3;
        sc.create("C").addComponent<Camera>().depth = 3;
        sc.create("D").addComponent<Camera>().depth = 9;
        sc.findAny("D")->getComponent<Camera>()->enabled = false;
        sc.create("E").addComponent<Camera>().depth = 8;
        sc.findAny("E")->setActive(false);
    });
    ASSERT_TRUE(mainCamera(s));
    EXPECT_EQ(mainCamera(s)->name(), "C");
}

// The level HUD's steering slider wired as the HUD builder does: pointer down and up
// bound to Point_Down and Point_UP, beside a HUD handler whose turn windows the markers open.
struct Steering {
    test::GameRuntime t;
    GeneralFunctions* hud = nullptr;
    Slider* slider = nullptr;
    LeftRight_BTN* steer = nullptr;

    Steering() {
        t.scene("level0", [this](Scene& s) {
            hud = &s.create("AllScripts").addComponent<GeneralFunctions>();
            GameObject& canvas = makeCanvas(s, "HudCanvas");
            UiNode node;
            node.name = "LFT_RGT";
            node.kind = UiKind::Slider;
            node.place = at(kBottomRight, {-40, -40}, {300, 80}, {1, 1});
            node.minValue = 4, node.maxValue = 6, node.value = 5;
            GameObject& o = buildUi(s, canvas, node);
            slider = o.getComponent<Slider>();
            steer = &o.addComponent<LeftRight_BTN>();
            steer->LFT_RGT = slider;
            slider->onPointerDown.push_back([this] { steer->Point_Down(); });
            slider->onPointerUp.push_back([this] { steer->Point_UP(); });
        });
        t.frames(1);
    }

    void press(float value) {
        t->input().queuePointer({3, PointerEvent::Phase::Down, UiSystem::sliderPoint(*slider, value)});
    }
    void release(float value) {
        t->input().queuePointer({3, PointerEvent::Phase::Up, UiSystem::sliderPoint(*slider, value)});
    }
};

TEST(LeftRight_BTN, HeldRightAcrossTwoOpenWindowsTakesOneTurnPerFrame) {
    Steering st;
    st.hud->isFirstRight = st.hud->isSecondRight = true;
    st.hud->isThirdRight = true;  // needs the second turn first, so it waits a frame more
    st.press(6);
    st.t.frames(1);
    EXPECT_TRUE(st.steer->pressed());
    EXPECT_TRUE(GameManager::isFirstRightTurn);
    EXPECT_FALSE(GameManager::isSecondRightTurn);
    EXPECT_FALSE(st.hud->isFirstRight);
    st.t.frames(1);
    EXPECT_TRUE(GameManager::isSecondRightTurn);
    EXPECT_FALSE(GameManager::isThridRightTurn);
    st.t.frames(1);
    EXPECT_TRUE(GameManager::isThridRightTurn);
    EXPECT_FALSE(GameManager::isFirstLeftTurn);
}

TEST(LeftRight_BTN, ReleasedSpringsBackToTheCentreAndTakesNoTurn) {
    Steering st;
    st.press(6);
    st.release(6);  // down and up in the same frame: the rule never sees a held side
    st.hud->isFirstRight = true;
    st.t.frames(1);
    EXPECT_FALSE(st.steer->pressed());
    EXPECT_EQ(st.slider->value(), 5);
    EXPECT_FALSE(GameManager::isFirstRightTurn);
    EXPECT_TRUE(st.hud->isFirstRight);

    // Held to the left, let go: the value is back at 5 in the next frame.
    st.hud->isFirstLeft = st.hud->isSecondLeft = true;
    st.press(4);
    st.t.frames(1);
    EXPECT_TRUE(GameManager::isFirstLeftTurn);
    st.release(4);
    st.t.frames(1);
    EXPECT_EQ(st.slider->value(), 5);
    EXPECT_FALSE(GameManager::isSecondLeftTurn);
    EXPECT_TRUE(st.hud->isSecondLeft);
}

TEST(LeftRight_BTN, ValuesBetweenTheSidesDoNothing) {
    for (float v : {4.5f, 5.0f, 5.5f, 5.99f, 4.01f}) {
        Steering st;
        st.hud->isFirstRight = st.hud->isFirstLeft = true;
        st.press(v);
        st.t.frames(3);
        EXPECT_NEAR(st.slider->value(), v, 1e-3f);
        EXPECT_FALSE(GameManager::isFirstRightTurn) << v;
        EXPECT_FALSE(GameManager::isFirstLeftTurn) << v;
    }
}

}  // namespace
}  // namespace ml
