// The HUD handler's commands, keys, brake, coast-down and cameras.
#include "JourneyFixture.h"
#include "world/DragPad.h"
#include "platform/ui/Button.h"

namespace ml::test {

// Sends the HUD handler command names and queued key presses, then checks what each one did to the
// static GameManager state, the time scale, the throttle slider and the scene objects. The level
// has to be loaded first, because loading sets the instance pointers that hud() and throttle()
// read. Some commands act within the click itself, while key presses and scene changes need at
// least one frame to show. The two tests that measure speed steps build a fresh runtime for each
// table row, so that no speed or running routine carries over from one row to the next.
TEST_F(JourneyTest, UnknownNamesAndShareChangeNothing) {
    loadAndRelease();
    // Counted after the load and the start lights, so only the four clicks below could change it.
    std::size_t events = t.events.size();
    // Command names are matched by case: "PauseBtn" is unknown, while "pauseBtn" pauses. Had it
    // matched, the time scale checked below would be 0.
    for (const char* name : {"shareBtn", "", "PauseBtn", "nosuch"}) hud().buttonClicked(name);
    EXPECT_EQ(t.events.size(), events);
    EXPECT_EQ(t->time().timeScale, 1);
}

TEST_F(JourneyTest, TurnButtonsTakeTurnsInOrderPerSide) {
    load();
    hud().buttonClicked("RBtn");  // no window open
    EXPECT_FALSE(GameManager::isFirstRightTurn);
    hud().isSecondRight = true;  // the first right turn not yet taken
    hud().buttonClicked("RBtn");
    EXPECT_FALSE(GameManager::isSecondRightTurn);
    EXPECT_TRUE(hud().isSecondRight);
    // Both windows are open now, yet one click must take the first turn only.
    hud().isFirstRight = true;
    hud().buttonClicked("RBtn");
    EXPECT_TRUE(GameManager::isFirstRightTurn);
    // Taking a turn closes its window, which is what lets the next click reach the second turn.
    EXPECT_FALSE(hud().isFirstRight);
    hud().buttonClicked("RBtn");
    EXPECT_TRUE(GameManager::isSecondRightTurn);
    // Two windows opened together need two clicks. The result is read only after both, so this
    // part does not show which turn went first.
    hud().isThirdRight = hud().isFourthRight = true;
    hud().buttonClicked("RBtn");
    hud().buttonClicked("RBtn");
    EXPECT_TRUE(GameManager::isThridRightTurn);
    EXPECT_TRUE(GameManager::isFourthRightTurn);

    hud().isFirstLeft = hud().isSecondLeft = hud().isThirdLeft = true;
    // Three windows are open and the fourth is not, so the fourth click finds nothing to take and
    // isFourthLeftTurn stays false.
    for (int i = 0; i < 4; ++i) hud().buttonClicked("LBtn");
    EXPECT_TRUE(GameManager::isFirstLeftTurn && GameManager::isSecondLeftTurn && GameManager::isThirdLeftTurn);
    EXPECT_FALSE(GameManager::isFourthLeftTurn);
}

TEST_F(JourneyTest, CamerasCycleAndTheTunnelLocksTheButton) {
    load();
    // The level brings three views. With a fourth at index 3, the tunnel's view 2 is neither the
    // last one nor the one chosen below.
    GameObject& extra = t->createObject("variousTrainCamera3");
    hud().variousTrainCamera.emplace_back(&extra.addComponent<Camera>());
    // Gives the index of the enabled view, -1 if none is enabled and -2 if more than one is, so a
    // view left on beside the new one fails the comparison.
    auto enabledView = [&] {
        int on = -1;
        for (std::size_t i = 0; i < hud().variousTrainCamera.size(); ++i)
            if (hud().variousTrainCamera[i]->enabled) on = on == -1 ? static_cast<int>(i) : -2;
        return on;
    };
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        hud().buttonClicked("cameraBtn");
        seen.push_back(enabledView());
    }
    // The journey starts on view 0, so the first click already shows view 1 and the fourth wraps
    // round to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    hud().buttonClicked("cameraBtn");  // view 1 chosen
    hud().Camera_Tunnel_Enter();
    EXPECT_EQ(enabledView(), 2);
    // The object is called "CameraBtn" while its command is "cameraBtn"; the two spellings are not
    // interchangeable.
    EXPECT_FALSE(obj("CameraBtn").getComponent<Button>()->interactable);
    hud().Camera_Tunnel_Exit();
    EXPECT_EQ(enabledView(), 1);
    EXPECT_TRUE(obj("CameraBtn").getComponent<Button>()->interactable);
    // The counter still holds the player's choice after the tunnel, not the tunnel's view 2.
    EXPECT_EQ(hud().cameraCounter, 1);
}

TEST_F(JourneyTest, HeadLightToggles) {
    load();
    // The light starts switched off, so this relies on findAny returning inactive objects too.
    EXPECT_FALSE(obj("fogLight").activeSelf());
    hud().buttonClicked("lightBtn");
    EXPECT_TRUE(obj("fogLight").activeSelf());
    EXPECT_EQ(hud().lightImg->sprite, "headlight_on");
    hud().buttonClicked("lightBtn");
    EXPECT_FALSE(obj("fogLight").activeSelf());
    EXPECT_EQ(hud().lightImg->sprite, "headlight_off");
}

// One brake run: speeds[0] and throttles[0] are read straight after the press and each later entry
// one second on. Both lists need the same length, as the loop is bounded by speeds alone. With
// strength 15 from 100, each step takes 15 off the speed and 1 off the throttle until 10 is
// reached, where both stay. With strength 5, a step takes 5 and 0.5, except that 20 goes straight
// to 10 and costs a whole 1.
struct BrakeCase {
    int strength, speed;
    float throttle;
    std::vector<int> speeds;
    std::vector<float> throttles;
};

TEST_F(JourneyTest, EmergencyBrakeStepsOncePerSecond) {
    const BrakeCase cases[] = {
        {15, 100, 10, {85, 70, 55, 40, 25, 10, 10}, {9, 8, 7, 6, 5, 4, 4}},
        {5, 30, 10, {25, 20, 10, 10}, {9.5f, 9, 8, 8}},
    };
    for (const BrakeCase& c : cases) {
        GameRuntime fresh;
        // The fixture seeded only its own store, so each fresh runtime needs the first-run values
        // and the dismissed tutorial again.
        seedFirstRun(fresh.store);
        fresh.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        // Written before the scene loads, so that the level starts with this row's brake.
        fresh.store.setInt(SaveKeys::trainBrake(1), c.strength);
        fresh.scene(kTestLevelScene, buildTestLevel);
        fresh.frames(1, kFps);
        fresh->findAny("Train")->getComponent<TrainScript>()->enabled = false;
        // Read again for every row, after the load, because the instances belong to the scene just
        // built.
        GeneralFunctions& h = *GeneralFunctions::instance;
        Slider& s = *GamePlayManager::instance->speedUpSlider;
        s.onValueChanged.clear();  // the brake alone, without the speed ramp
        s.setValueWithoutNotify(c.throttle);
        GameManager::speed = c.speed;
        h.buttonClicked("BreakClicked");
        // The braces make a list of one element; parentheses would make a list of that many zeros.
        // No frame has run yet, so this entry shows that the first step falls within the click:
        // 100 becomes 85.
        std::vector<int> speeds{GameManager::speed};
        std::vector<float> throttles{s.value()};
        for (std::size_t i = 1; i < c.speeds.size(); ++i) {
            // 100 frames of 1/100 s, which is one second and so one brake step.
            fresh.frames(static_cast<int>(kFps), kFps);
            speeds.push_back(GameManager::speed);
            throttles.push_back(s.value());
        }
        EXPECT_EQ(speeds, c.speeds) << "brake " << c.strength;
        EXPECT_EQ(throttles, c.throttles) << "brake " << c.strength;
        // Nobody released the brake: the routine has to end by itself once the speed is down to
        // 10.
        EXPECT_EQ(h.runningRoutines("waitForEmargencyBreak"), 0);
    }
}

TEST_F(JourneyTest, BrakeReleaseAcceleratorAndArrowKeysStopBraking) {
    loadAndRelease();
    holdTrainStill();
    GameManager::speed = 100;
    // Without this, setting the throttle could start the speed ramp, which would change the speed
    // beside the brake.
    throttle().onValueChanged.clear();
    throttle().setValueWithoutNotify(5);
    hud().buttonClicked("BreakClicked");
    // Train 1 has brake 5, so the click alone takes 100 to 95.
    EXPECT_EQ(GameManager::speed, 95);
    hud().buttonClicked("BreakRelease");
    EXPECT_EQ(hud().runningRoutines("waitForEmargencyBreak"), 0);
    t->input().queueKey(Key::Down, true);
    t.frames(1, kFps);
    // A new press brakes at once, without waiting for the second begun by the earlier one: 95
    // becomes 90 within one frame.
    EXPECT_EQ(GameManager::speed, 90);
    EXPECT_EQ(hud().runningRoutines("waitForEmargencyBreak"), 1);
    t->input().queueKey(Key::Down, false);
    // The release of Down and the press of Up arrive in the same frame, and the accelerator must
    // still end with no brake routine running.
    t->input().queueKey(Key::Up, true);
    t.frames(1, kFps);
    EXPECT_EQ(hud().runningRoutines("waitForEmargencyBreak"), 0);
    EXPECT_FLOAT_EQ(throttle().value(), 4.5f);  // −0.5 twice, then +0.5
}

// Releasing the accelerator slows the train by one step each half second. From 20 it goes by 5
// down to 10 and stays there; from 5 it goes by 1 down to 1. From 40, strength 9 gives a step of 4
// and strength 10 a step of 5, as half the strength rounded down would. throttleDrop is the total
// taken off the starting 8 over all the steps of a row.
TEST_F(JourneyTest, CoastDownAfterTheThrottleIsReleased) {
    struct Case {
        int strength, speed;
        std::vector<int> speeds;
        float throttleDrop;
    } cases[] = {
        {5, 20, {15, 10, 10}, 2.0f},
        {9, 40, {36}, 0.5f},
        {10, 40, {35}, 1.0f},
        {5, 5, {4, 3, 2, 1, 1}, 4.0f},
    };
    for (const Case& c : cases) {
        GameRuntime fresh;
        seedFirstRun(fresh.store);
        fresh.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        fresh.store.setInt(SaveKeys::trainBrake(1), c.strength);
        fresh.scene(kTestLevelScene, buildTestLevel);
        fresh.frames(1, kFps);
        fresh->findAny("Train")->getComponent<TrainScript>()->enabled = false;
        GeneralFunctions& h = *GeneralFunctions::instance;
        Slider& s = *GamePlayManager::instance->speedUpSlider;
        s.onValueChanged.clear();  // the coast-down alone, without the speed ramp
        s.setValueWithoutNotify(8);
        GameManager::speed = c.speed;
        h.buttonClicked("AccRelease");
        std::vector<int> speeds;
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            // 51 frames are 0.51 s. The extra hundredths add up, but over the five samples of the
            // longest row they reach only 0.05 s, so each sample still falls within its own half
            // second.
            fresh.frames(51, kFps);  // just past the next half second
            speeds.push_back(GameManager::speed);
            GameManager::speed = speeds.back();
        }
        EXPECT_EQ(speeds, c.speeds) << "from " << c.speed;
        EXPECT_FLOAT_EQ(s.value(), 8 - c.throttleDrop) << "from " << c.speed;
    }
}

TEST_F(JourneyTest, PauseIsRefusedOneSecondAfterTheEnd) {
    loadAndRelease();
    holdTrainStill();
    hud().gameOver("Game Over");
    run(0.5);
    // Half a second after the end the pause is still accepted, and resuming has to work as well.
    hud().buttonClicked("pauseBtn");
    EXPECT_EQ(t->time().timeScale, 0);
    hud().buttonClicked("resumeBtn");
    EXPECT_EQ(t->time().timeScale, 1);
    EXPECT_FALSE(shown("popupBG4"));
    // No frame ran while paused, so this makes 0.5 + 0.6 = 1.1 s since the end, just past the
    // second after which pausing is refused.
    run(0.6);
    EXPECT_TRUE(hud().isGameOver);
    hud().buttonClicked("pauseBtn");
    EXPECT_EQ(t->time().timeScale, 1);
    EXPECT_FALSE(GameManager::isGamePause);
}

TEST_F(JourneyTest, BackKeyActsOncePerPressHoweverLongItIsHeld) {
    load();
    t->input().queueKey(Key::Back, true);
    t.frames(1, kFps);
    EXPECT_FALSE(GameManager::isGamePause);  // not before the train is released
    t->input().queueKey(Key::Back, false);
    run(4);
    // Each press held for ten frames: pause, then resume, with the panel and the time scale.
    for (bool paused : {true, false}) {
        t->input().queueKey(Key::Back, true);
        std::vector<bool> frames;
        for (int i = 0; i < 10; ++i) {
            t.frames(1, kFps);
            frames.push_back(GameManager::isGamePause);
        }
        // Ten equal values mean that the state changed in the first frame and never again while
        // the key was held. Acting on every frame would give alternating values.
        EXPECT_EQ(frames, std::vector<bool>(10, paused));
        EXPECT_EQ(shown("popupBG4"), paused);
        EXPECT_EQ(t->time().timeScale, paused ? 0 : 1);
        t->input().queueKey(Key::Back, false);
        t.frames(1, kFps);
    }
    // A press and release within one frame still counts.
    t->input().queueKey(Key::Back, true);
    // Both are queued with no frame between them, so the key is already up again when the frame
    // looks at it.
    t->input().queueKey(Key::Back, false);
    t.frames(1, kFps);
    EXPECT_TRUE(GameManager::isGamePause);
}

TEST_F(JourneyTest, ReturnCommandsLoadHomeWithTheirRoutingFlags) {
    load();
    t->scenes().add("HomeScene", [](Scene&) {});
    // As it is when the command comes from the pause panel. The command must set it back to 1, or
    // the home scene would start with its time stopped.
    t->time().timeScale = 0;
    hud().buttonClicked("homeBtn");
    EXPECT_EQ(t->time().timeScale, 1);
    // The click only asks for the scene; the change takes place in the next frame.
    t.frames(1, kFps);
    EXPECT_EQ(t->activeScene()->name(), "HomeScene");
    EXPECT_EQ(t.store.getInt(SaveKeys::kNextLvlClick), 0);

    // The first command left the level, so it has to be loaded again before hud() can be used.
    t.scene(kTestLevelScene, buildTestLevel);
    t.frames(1, kFps);
    hud().buttonClicked("upgradeBtn");
    t.frames(1, kFps);
    EXPECT_EQ(t->activeScene()->name(), "HomeScene");
    EXPECT_EQ(t.store.getInt(SaveKeys::kUpgradeScrClick), 1);
}

TEST_F(JourneyTest, NextJourneyAdvancesOnlyWithinTheUnlockedLevelScenes) {
    struct Case {
        int unlocked, levelNo, expected;
    } cases[] = {
        {3, 1, 2},     // a further journey is unlocked
        {3, 3, 3},     // the highest unlocked one stays
        {12, 10, 11},  // up to the last journey
        {12, 11, 11},  // the unlock rule reaches 12, but there is no scene "level12"
    };
    load();
    t->scenes().add("HomeScene", [](Scene&) {});
    for (const Case& c : cases) {
        t.store.setInt(SaveKeys::kUnlockedLevel, c.unlocked);
        // Cleared for each row, so that a 1 left by the row before cannot pass for this one's.
        t.store.setInt(SaveKeys::kNextLvlClick, 0);
        // No journey has the number -1, so finding it unchanged proves that the click wrote no
        // journey.
        t.store.setInt(SaveKeys::kCurrentLvlInd, -1);
        GameManager::levelNo = c.levelNo;
        GameManager::isGameOver = true;
        // No frame runs inside the loop, so the home scene asked for is never entered and the same
        // HUD serves all the rows.
        hud().buttonClicked("nextBtn");
        EXPECT_EQ(GameManager::levelNo, c.expected) << "unlocked " << c.unlocked << ", journey " << c.levelNo;
        EXPECT_EQ(t.store.getInt(SaveKeys::kCurrentLvlInd), c.expected == c.levelNo ? -1 : c.expected);
        // The flag is set even when the journey stays the same, as with 3 of 3 unlocked.
        EXPECT_EQ(t.store.getInt(SaveKeys::kNextLvlClick), 1);
        EXPECT_FALSE(GameManager::isGameOver);
    }
}

TEST_F(JourneyTest, PlayingAJourneyBeyondTheLastSceneLoadsTheLastOne) {
    load();
    t->scenes().add("Loading", [](Scene&) {});
    GameManager::levelNo = 12;
    GameManager::speed = 30;
    hud().buttonClicked("playBtn");
    // Read before any frame: the click itself brings 12 down to 11 and sets the speed to 0, ahead
    // of the scene change.
    EXPECT_EQ(GameManager::levelNo, 11);
    EXPECT_EQ(GameManager::speed, 0);
    t.frames(3, kFps);
    EXPECT_EQ(t->activeScene()->name(), "Loading");
}

// The keys of the desktop's key table, each pressed once and held for a few frames, as a
// finger does: each acts as its HUD button, once per press.
TEST_F(JourneyTest, KeysActAsTheirButtonsOncePerPress) {
    loadAndRelease();
    holdTrainStill();
    auto press = [&](Key k) {
        t->input().queueKey(k, true);
        // Three frames, so that a key acting on every frame it is held would act three times.
        t.frames(3, kFps);
        t->input().queueKey(k, false);
        t.frames(1, kFps);
    };
    // Stopped first, so that a horn already sounding cannot pass for the key's work.
    hud().hornSound->stop();
    press(Key::Horn);
    EXPECT_TRUE(hud().hornSound->isPlaying());

    press(Key::Light);
    EXPECT_TRUE(obj("fogLight").activeSelf());
    press(Key::Light);
    EXPECT_FALSE(obj("fogLight").activeSelf());

    press(Key::Camera);
    // With the level's three views, three steps in one press would end at 0, not 1.
    EXPECT_EQ(hud().cameraCounter, 1);
    hud().Camera_Tunnel_Enter();  // the camera button is locked in a tunnel, and so is its key
    press(Key::Camera);
    EXPECT_EQ(hud().cameraCounter, 1);
    // Unlocks the button again, so that the camera check behind the pause panel below tests the
    // pause and not the tunnel.
    hud().Camera_Tunnel_Exit();

    hud().isFirstRight = hud().isSecondRight = true;
    press(Key::Right);
    EXPECT_TRUE(GameManager::isFirstRightTurn);
    EXPECT_FALSE(GameManager::isSecondRightTurn) << "one turn per press";
    hud().isFirstLeft = true;
    press(Key::Left);
    EXPECT_TRUE(GameManager::isFirstLeftTurn);

    press(Key::Pause);
    EXPECT_TRUE(GameManager::isGamePause);
    EXPECT_TRUE(shown("popupBG4"));
    EXPECT_EQ(t->time().timeScale, 0);
    // Behind the pause panel the driving keys do nothing; P keeps the journey paused.
    for (Key k : {Key::Light, Key::Camera, Key::Right, Key::Up, Key::Pause}) press(k);
    EXPECT_FALSE(obj("fogLight").activeSelf());
    EXPECT_EQ(hud().cameraCounter, 1);
    // The second right window is still open from above, so only the pause keeps this turn from
    // being taken.
    EXPECT_FALSE(GameManager::isSecondRightTurn);
    EXPECT_FLOAT_EQ(throttle().value(), 0);
    // The Pause key was pressed again and only pauses, unlike the Back key, which also resumes.
    EXPECT_TRUE(GameManager::isGamePause);
}

// Held left and right arrows turn the driving view as a drag on the touch pad does, at a
// steady rate of game time: a paused journey's view stands still.
TEST_F(JourneyTest, HeldArrowsTurnTheViewWhileTheJourneyRuns) {
    load();
    GameObject& padObject = t->createObject("KeyPad");
    auto& pad = padObject.addComponent<DragPad>();
    float turned = 0;
    int starts = 0, ends = 0;
    // The drag, start and end callbacks in that order. Both axes go into one sum, so an unwanted
    // vertical movement would show in it as well.
    pad.bindings.push_back({{}, [&](float h, float v) { turned += h + v; }, [&] { ++starts; }, [&] { ++ends; }});
    t.frames(1, kFps);
    t->input().queueKey(Key::Right, true);
    run(1);
    EXPECT_NEAR(turned, pad.keyAxisPerSecond, 0.2);
    t->time().timeScale = 0;
    run(1);
    // The key is still held for this second, but at time scale 0 it adds nothing.
    EXPECT_NEAR(turned, pad.keyAxisPerSecond, 0.2);
    t->time().timeScale = 1;
    t->input().queueKey(Key::Right, false);
    // The right arrow's release gets a frame of its own, so that its drag ends before the left one
    // starts.
    t.frames(1, kFps);
    t->input().queueKey(Key::Left, true);
    run(0.5);
    // Half a second to the left takes back half of the one second to the right.
    EXPECT_NEAR(turned, pad.keyAxisPerSecond / 2, 0.2);
    t->input().queueKey(Key::Left, false);
    run(0.5);
    EXPECT_NEAR(turned, pad.keyAxisPerSecond / 2, 0.2);
    // One start and one end for each hold: the pause in the middle of the first neither ended it
    // nor began another.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
}

}  // namespace ml::test
