// A journey played with a gamepad: its panels by the focus, the throttle on the trigger.
#include <gtest/gtest.h>

#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "platform/ui/Slider.h"
#include "scenes/LevelScene.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"
#include "world/levels/LevelFile.h"

namespace ml {
namespace {

// Plays the test level headless with a simulated gamepad. SetUp builds the level and lets the
// train start, then press and trigger edit the one shared pad state, queue it and run frames so
// the game reacts before a test looks. Since that state is kept between calls, a trigger position
// stays in force through later button presses. The tests read the outcome from the UI focus, the
// pause flag and the throttle slider.
struct PadDriving : ::testing::Test {
    std::unique_ptr<test::GameRuntime> t = std::make_unique<test::GameRuntime>();
    PadState pad;

    void SetUp() override {
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/journey.json", errors);
        ASSERT_TRUE(level);
        t->store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        t->store.setInt(SaveKeys::trainSpeed(t->store.getInt(SaveKeys::kSelectedTrain)), 100);
        LevelDef def = *level;
        t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        t->seconds(4.2);  // the start lights release the train
        ASSERT_TRUE(GamePlayManager::instance->isTrainStart);
        pad.connected = true;
    }

    void press(PadButton b) {
        pad[b] = true;
        // The press and the release get a frame each; queued without a frame between them, the two
        // states would not be seen apart.
        t->runtime->input().queuePad(pad);
        t->frames(1);
        pad[b] = false;
        t->runtime->input().queuePad(pad);
        t->frames(1);
    }
    void trigger(float travel) {
        pad.rightTrigger = travel;
        t->runtime->input().queuePad(pad);
        t->frames(1);
    }
    std::string focused() { return t->runtime->ui().focus().focusedName(); }
    Slider& throttle() { return *GamePlayManager::instance->speedUpSlider; }
};

TEST_F(PadDriving, StartPausesAndThePausePanelIsPlayedWithTheDpadAndA) {
    press(PadButton::Start);
    ASSERT_TRUE(GameManager::isGamePause);
    press(PadButton::DpadDown);  // shows the ring on Resume
    EXPECT_EQ(focused(), "resumeBtn");
    press(PadButton::DpadDown);
    EXPECT_EQ(focused(), "retryBtn");
    // Back from retryBtn to resumeBtn, so that A lands on the key that ends the pause.
    press(PadButton::DpadUp);
    press(PadButton::A);
    EXPECT_FALSE(GameManager::isGamePause);
    EXPECT_FALSE(t->runtime->ui().focus().onPanel());
}

TEST_F(PadDriving, TheRightTriggerSetsTheThrottleAndLettingGoCoastsDown) {
    // Travel maps onto the lever's scale of 10: 0.6 gives 6, full travel gives 10.
    trigger(0.6f);
    EXPECT_NEAR(throttle().value(), 6.0f, 0.01f);
    trigger(1.0f);
    EXPECT_NEAR(throttle().value(), 10.0f, 0.01f);
    // Nothing new is queued in these three seconds, so the last pad state has to keep holding the
    // lever.
    t->seconds(3);
    EXPECT_NEAR(throttle().value(), 10.0f, 0.01f) << "held, the lever stays where the trigger is";
    EXPECT_GT(GameManager::speed, 5);
    trigger(0);
    t->seconds(3);
    EXPECT_LT(throttle().value(), 10.0f) << "let go, the throttle falls back as after \"+\"";
}

// Over an end panel the arrows belong to the panel: they move the focus, not the throttle.
TEST_F(PadDriving, OverTheFailurePanelTheArrowsMoveTheFocusAndDriveNothing) {
    GeneralFunctions::instance->gameOver("Time Over");
    t->seconds(1.5);
    // Read after the wait, so whatever the failure itself does to the throttle by then is not
    // blamed on the arrows.
    const float before = throttle().value();
    press(PadButton::DpadUp);  // shows the ring
    EXPECT_EQ(focused(), "retryBtn");
    press(PadButton::DpadRight);
    EXPECT_EQ(focused(), "homeBtn");
    press(PadButton::DpadUp);
    EXPECT_EQ(focused(), "debriefBtn");
    EXPECT_FLOAT_EQ(throttle().value(), before);
}

}  // namespace
}  // namespace ml
