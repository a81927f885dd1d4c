// The journey controller: throttle law, speed ramp, countdown, start lights,
// over-speed check, station stop, warnings, computer trains, racing, crash, pause.
#include "JourneyFixture.h"
#include "scenes/LevelHud.h"
#include "motion/AITrainScript.h"
#include "motion/RACING_AITrainScript.h"
#include "platform/ui/Image.h"

namespace ml::test {

// Each row gives the slider value, the train's cap, the previous target and the expected target.
// The law picks a speed tier from the slider, then limits it to the cap: 10.0 asks for 250, but a
// cap of 70 gives 70. At exactly 0.5 the previous target is handed back, so 33 stays 33, while
// 0.49 gives 0 and 0.51 gives 10. The last row shows that a cap of 0 gives 0 and not the previous
// 90.
TEST(ThrottleLaw, TiersCapAndTheHalfwayPoint) {
    struct Case {
        float v;
        int cap, previous, expected;
    } cases[] = {
        {0.0f, 250, 33, 0},  {0.49f, 250, 33, 0},  {0.5f, 250, 33, 33}, {0.51f, 250, 0, 10}, {1.0f, 250, 0, 10},
        {1.01f, 250, 0, 15}, {3.2f, 250, 0, 75},   {5.5f, 250, 0, 135}, {7.5f, 250, 0, 195}, {7.6f, 250, 0, 210},
        {9.5f, 250, 0, 240}, {9.51f, 250, 0, 250}, {10.0f, 70, 0, 70},  {0.6f, 5, 0, 5},     {10.0f, 0, 90, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GamePlayManager::throttleTarget(c.v, c.cap, c.previous), c.expected) << "throttle " << c.v;
}

// The cap mark sits where the law first asks for the top speed: just past it the target is the
// cap, at it still less.
TEST(ThrottleLaw, TheCapMarkIsWhereTheLawReachesTheTopSpeed) {
    // A previous target of 0 keeps the second check meaningful at the low end, where the law may
    // hand that value back instead of a tier.
    for (int cap = 10; cap <= 250; cap += 5) {
        float at = GamePlayManager::throttleAtCap(cap);
        EXPECT_EQ(GamePlayManager::throttleTarget(at + 0.01f, cap, 0), cap) << "cap " << cap;
        EXPECT_LT(GamePlayManager::throttleTarget(at, cap, 0), cap) << "cap " << cap;
    }
    EXPECT_FLOAT_EQ(GamePlayManager::throttleAtCap(70), 3.0f);  // the stock train: a third of the slider
    // A cap above the highest tier, 250, is out of the law's reach, so the mark stays at the
    // slider's end.
    EXPECT_FLOAT_EQ(GamePlayManager::throttleAtCap(400), 10.0f);
}

// The throttle shows the chosen train's cap, and the mark moves with a speed upgrade.
TEST_F(JourneyTest, TheThrottleShowsTheTrainsTopSpeed) {
    load();
    EXPECT_FLOAT_EQ(throttle().capValue, 3.0f);  // train 1: top speed 70
    // The speed is stored under a key built from the selected train's number. The mark is read
    // again after a second load, since the upgrade is written behind the running scene's back.
    t.store.setInt(SaveKeys::trainSpeed(t.store.getInt(SaveKeys::kSelectedTrain)), 105);
    load();
    EXPECT_FLOAT_EQ(throttle().capValue, 4.0f);
}

// The first step comes 0.15 s after the throttle moves and the rest follow every 0.25 s, so step n
// falls at 0.15 + 0.25 × (n − 1). Step 1 lies between the checks at 0.14 and 0.16.
TEST_F(JourneyTest, FullThrottleRampsToTheTrainsTopSpeedAtFourUnitsASecond) {
    loadAndRelease();
    holdTrainStill();
    throttle().setValue(10);
    EXPECT_EQ(gp().maxSpeed, 70);  // train 1's stored top speed caps the 250 tier
    run(0.14);
    EXPECT_EQ(GameManager::speed, 0);
    run(0.02);
    EXPECT_EQ(GameManager::speed, 1);
    EXPECT_EQ(text("speedLabel"), "1");
    // The 0.16 s already run is subtracted, so this check falls at 17.38 s after the throttle
    // moved. Step 69 is due at 17.15 s and step 70 at 17.40 s, which puts the two checks on either
    // side of the last step.
    run(17.38 - 0.16);
    EXPECT_EQ(GameManager::speed, 69);
    run(0.04);
    EXPECT_EQ(GameManager::speed, 70);
    // Two more seconds would hold eight steps, so an unchanged 70 shows that the ramp stops at its
    // target.
    run(2);
    EXPECT_EQ(GameManager::speed, 70);
    EXPECT_EQ(text("speedLabel"), "70");
}

// Each movement restarts the 0.15 s delay. The movements come at 0, 0.1 and 0.2 s, so a delay
// counted from the first would already have raised the speed by the check at 0.34 s. The speed
// rises only by 0.36 s.
TEST_F(JourneyTest, RampStartsAfterTheLastThrottleMovementAndFollowsItDown) {
    loadAndRelease();
    holdTrainStill();
    throttle().setValue(2);
    run(0.1);
    throttle().setValue(3);
    run(0.1);
    throttle().setValue(4);  // target 75
    run(0.14);
    EXPECT_EQ(GameManager::speed, 0);
    run(0.02);
    EXPECT_EQ(GameManager::speed, 1);

    // The speed is set directly to put it above the new target. Going down uses the same timing as
    // going up: 19 at 0.15 s, 18 at 0.40 s and 15 at 1.15 s, where it stops although the run goes
    // on.
    GameManager::speed = 20;
    throttle().setValue(1.2f);  // target 15
    run(0.16);
    EXPECT_EQ(GameManager::speed, 19);
    run(0.25);
    EXPECT_EQ(GameManager::speed, 18);
    EXPECT_EQ(text("speedLabel"), "18");
    run(3);
    EXPECT_EQ(GameManager::speed, 15);
}

// The slider still updates maxSpeed once the journey has ended, but no ramp acts on it. In a live
// journey these 2 s would have brought the speed to 8.
TEST_F(JourneyTest, AfterTheEndTheThrottleSetsTheTargetButNotTheSpeed) {
    loadAndRelease();
    holdTrainStill();
    hud().gameOver("Game Over");
    throttle().setValue(10);
    run(2);
    EXPECT_EQ(gp().maxSpeed, 70);
    EXPECT_EQ(GameManager::speed, 0);
}

// These values are static and outlive a scene, so they are dirtied before the load to show which
// ones it resets. The speed limit is the exception: it carries over, and the label joins it to the
// reset minimum as "0-80".
TEST_F(JourneyTest, SceneStartResetsTheJourneyAndHoldsTheTrain) {
    GameManager::accuracy = 12;
    GameManager::speedLimit = 80;  // the last board of the previous journey
    GameManager::isSecondRightTurn = true;
    GameManager::isGameCompleted = true;
    load();
    EXPECT_EQ(GameManager::accuracy, 100);
    EXPECT_EQ(GameManager::speedLimit, 80);
    EXPECT_EQ(GameManager::speedLimit_Min, 0);
    EXPECT_FALSE(GameManager::isSecondRightTurn);
    EXPECT_FALSE(GameManager::isGameCompleted);
    EXPECT_EQ(text("timerLbl"), "02:00");
    EXPECT_EQ(text("SpeedLimitTxt"), "0-80");
    EXPECT_TRUE(shown("waitingObject"));
    EXPECT_TRUE(gp().cameraObject[0]->enabled);
    EXPECT_EQ(gp().signalImg->sprite, "signal_stop");
    EXPECT_FALSE(gp().isTrainStart);
}

// The lights change at 1, 2 and 3 s and the release comes at 4 s. The first two runs stop 0.02 s
// before and after the first change, and the later ones keep that small margin after each whole
// second.
TEST_F(JourneyTest, StartLightsCountDownThenReleaseTheTrain) {
    load();
    run(0.98);
    EXPECT_EQ(GameManager::msgDisplay, "");
    run(0.04);
    EXPECT_EQ(GameManager::msgDisplay, "3");
    EXPECT_EQ(t.eventsOf("sound").size(), 1u);  // the beep, only at "3"
    run(1);
    EXPECT_EQ(GameManager::msgDisplay, "2");
    run(1);
    EXPECT_EQ(GameManager::msgDisplay, "1");
    EXPECT_FALSE(gp().isTrainStart);
    run(1);
    EXPECT_EQ(GameManager::msgDisplay, "You May Proceed");
    EXPECT_TRUE(gp().isTrainStart);
    EXPECT_FALSE(shown("waitingObject"));
    EXPECT_FALSE(gp().cameraObject[0]->enabled);
    EXPECT_TRUE(hud().variousTrainCamera[0]->enabled);
    EXPECT_EQ(gp().signalImg->sprite, "signal_go");
    EXPECT_TRUE(hud().hornSound->isPlaying());
    run(3);  // the message and the icon go 3 s after the release
    EXPECT_FALSE(shown("messageDisplayObject"));
    EXPECT_FALSE(gp().signalImg->enabled);
}

// A stored 0 makes the tutorial open shortly after the load and set the time scale to 0; closing
// it stores 100. The start lights keep the time they had already counted: "3" needs 1 s of game
// time, and it appears between 0.66 and 0.72 s after closing, so about 0.3 s had passed before the
// freeze.
TEST_F(JourneyTest, FirstRunTutorialFreezesTheStartLightsUntilDismissed) {
    t.store.setInt(SaveKeys::kFirstTimeTutorial, 0);
    load();
    run(0.4);
    EXPECT_TRUE(shown("Tutorial_panel"));
    EXPECT_EQ(t->time().timeScale, 0);
    run(5);
    EXPECT_EQ(GameManager::msgDisplay, "");
    gp().DesableTutorial();
    EXPECT_FALSE(shown("Tutorial_panel"));
    EXPECT_EQ(t.store.getInt(SaveKeys::kFirstTimeTutorial), 100);
    run(0.66);
    EXPECT_EQ(GameManager::msgDisplay, "");
    run(0.06);
    EXPECT_EQ(GameManager::msgDisplay, "3");
}

// The app goes to the background while the first-run tutorial is open: the journey comes
// back paused, and closing the tutorial leaves it paused until the player resumes.
TEST_F(JourneyTest, AppPausedUnderTheTutorialStaysPausedWhenTheTutorialCloses) {
    t.store.setInt(SaveKeys::kFirstTimeTutorial, 0);
    load();
    run(0.4);
    ASSERT_TRUE(shown("Tutorial_panel"));
    // A frame runs after each application event so that the journey has handled it before the next
    // step.
    t->applicationPause(true);
    t.frames(1, kFps);
    t->applicationPause(false);
    t.frames(1, kFps);
    gp().DesableTutorial();
    EXPECT_FALSE(shown("Tutorial_panel"));
    EXPECT_TRUE(shown("popupBG4")) << "the pause panel is there to resume from";
    EXPECT_EQ(t->time().timeScale, 0);
    // Nothing moves behind the pause panel: no start lights, no countdown, no brake key.
    GameManager::speed = 40;
    t->input().queueKey(Key::Down, true);
    // Six seconds outlast the whole 4 s start sequence, and the brake key is held throughout. If
    // game time leaked through, the message, the release or the speed of 40 would change.
    run(6);
    t->input().queueKey(Key::Down, false);
    t.frames(1, kFps);
    EXPECT_EQ(GameManager::msgDisplay, "");
    EXPECT_FALSE(gp().isTrainStart);
    EXPECT_EQ(GameManager::speed, 40);
    hud().buttonClicked("resumeBtn");
    EXPECT_EQ(t->time().timeScale, 1);
    run(1.1);
    EXPECT_EQ(GameManager::msgDisplay, "3");
}

// Resume while the tutorial still covers the screen: the tutorial keeps the journey frozen.
TEST_F(JourneyTest, ResumeUnderTheOpenTutorialKeepsTheJourneyFrozen) {
    t.store.setInt(SaveKeys::kFirstTimeTutorial, 0);
    load();
    run(0.4);
    // The pause and the tutorial hold the time scale independently. Resuming lifts the first hold
    // while the second remains, so time runs again only when the tutorial closes too.
    hud().buttonClicked("pauseBtn");
    hud().buttonClicked("resumeBtn");
    EXPECT_EQ(t->time().timeScale, 0);
    gp().DesableTutorial();
    EXPECT_EQ(t->time().timeScale, 1);
}

// The label turns from white to orange at 15 s left, so starting from 17 puts 16 and 15 on either
// side of the change after two ticks. The elapsed time counts up as the clock counts down, and
// reaching 0 ends the journey with a reason and an upgrade hint.
TEST_F(JourneyTest, CountdownLabelsColourAndTimeOver) {
    load();
    gp().timer = 17;
    run(4);  // released: the countdown starts from 17
    holdTrainStill();
    run(1.01);
    EXPECT_EQ(text("timerLbl"), "00:16");
    EXPECT_EQ(text("totalTimeLbl"), "00:01");
    EXPECT_EQ(obj("timerLbl").getComponent<Label>()->color, (Color{1, 1, 1, 1}));
    run(1);
    EXPECT_EQ(text("timerLbl"), "00:15");
    EXPECT_EQ(obj("timerLbl").getComponent<Label>()->color, (Color{1, 0.1411f, 0, 1}));
    run(15);
    EXPECT_EQ(text("timerLbl"), "00:00");
    EXPECT_EQ(text("gameOverMsg"), "Time Over");
    EXPECT_EQ(GameManager::failReason, "Time Over");
    EXPECT_TRUE(shown("popupBG2"));
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(text("NEED_Upgrade"), "Upgrade your train & complete this level");
}

// 125 s splits into 2 × 60 + 5. A negative time is shown as zero, so the label has no minus sign.
TEST_F(JourneyTest, TimeLimitOf125ShowsMinutesAndSeconds) {
    EXPECT_EQ(GamePlayManager::clockText(125), "02:05");
    EXPECT_EQ(GamePlayManager::clockText(0), "00:00");
    EXPECT_EQ(GamePlayManager::clockText(-3), "00:00");
}

// After the release the checks fall at 3, 8, 13, 18 s and so on, each taking 7 points per broken
// bound. The first runs stop just before and just after a check; from 8.05 s on, each 5 s run
// contains exactly one.
TEST_F(JourneyTest, OverSpeedCheckRunsAtThreeThenEveryFiveSeconds) {
    loadAndRelease();
    holdTrainStill();
    GameManager::speedLimit = 50;
    GameManager::speed = 60;
    run(2.95);
    EXPECT_EQ(GameManager::accuracy, 100);
    run(0.1);
    EXPECT_EQ(GameManager::accuracy, 93);
    EXPECT_EQ(text("accuracyLbl"), "93");
    run(4.9);
    EXPECT_EQ(GameManager::accuracy, 93);
    run(0.1);
    EXPECT_EQ(GameManager::accuracy, 86);
    GameManager::speed = 50;  // at the limit: no penalty
    run(5);
    EXPECT_EQ(GameManager::accuracy, 86);
    GameManager::speedLimit_Min = 60;  // above the limit and below the minimum at once
    GameManager::speed = 55;
    GameManager::speedLimit = 40;
    run(5);
    // The speed of 55 breaks both bounds, so one check charges twice: 86 − 7 − 7 = 72.
    EXPECT_EQ(GameManager::accuracy, 72);
    GameManager::accuracy = 10;
    run(5);
    EXPECT_EQ(GameManager::accuracy, 0);  // 10 − 7 = 3, then 0 rather than −4
    GameManager::isGameOver = true;       // a journey that ended stops its chain
    // The chain is given a full interval to reach its next check and end there before the routines
    // are counted.
    run(5);
    EXPECT_EQ(gp().runningRoutines("waitForOverSpeed"), 0);
}

// The broken limit flashes; with calmer motion no faster than twice a second.
TEST_F(JourneyTest, TheLimitFlashesNoFasterThanTwiceASecondWithCalmerMotion) {
    for (bool calm : {false, true}) {
        t.store.setInt(SaveKeys::kA11yReducedMotion, calm ? 1 : 0);
        // The first pass leaves static values such as accuracy and speed changed, so they are
        // reset before the second.
        GameManager::resetToInitialValues();
        loadAndRelease();
        holdTrainStill();
        GameManager::speedLimit = 50;
        GameManager::speed = 60;
        Label* limit = obj("SpeedLimitTxt").getComponent<Label>();
        Color last = limit->color;
        // A negative lastChange means no change has been seen yet, so the first one gives no
        // interval. The large start value of shortest is replaced by the first real interval.
        double lastChange = -1, shortest = 1e9;
        int changes = 0;
        // Sampling every 0.01 s for 6 s covers the check at 3 s but not the one at 8 s, so the
        // changes come from a single alert.
        for (int i = 0; i < 600; ++i) {
            run(0.01);
            if (limit->color == last) continue;
            last = limit->color;
            double now = i * 0.01;
            if (lastChange >= 0) shortest = std::min(shortest, now - lastChange);
            lastChange = now;
            ++changes;
        }
        // Without a minimum number of changes the calm case would pass with no flash at all,
        // because shortest would keep its start value. One flash is two colour changes, so 0.25 s
        // between changes means two flashes a second.
        EXPECT_GE(changes, 4) << "calm " << calm;
        if (calm)
            EXPECT_GE(shortest, 0.25 - 1e-6);
        else
            EXPECT_LT(shortest, 0.25);  // the usual flash
    }
}

// A single penalty larger than what is left, 6 − 7, gives 0 and not −1.
TEST_F(JourneyTest, PenaltyFloorsAtZero) {
    loadAndRelease();
    holdTrainStill();
    GameManager::speed = 60;
    GameManager::speedLimit = 50;
    GameManager::accuracy = 6;
    run(3.05);
    EXPECT_EQ(GameManager::accuracy, 0);
}

// Two ticks take 02:00 to 01:58, and the clock then holds that value through the wait. The checks
// at 9.9 and 10.1 s bracket the departure, and the next second takes exactly one tick, so the
// waiting time is not charged afterwards.
TEST_F(JourneyTest, StationStopFreezesTheCountdownForTenSeconds) {
    loadAndRelease();
    holdTrainStill();
    run(2.01);
    EXPECT_EQ(text("timerLbl"), "01:58");
    startStationStop();
    EXPECT_EQ(GameManager::msgDisplay, "Waiting for passengers");
    EXPECT_TRUE(gp().cameraObject[1]->enabled);
    EXPECT_TRUE(shown("waitingObject"));
    run(9.9);
    EXPECT_EQ(text("timerLbl"), "01:58");
    run(0.2);
    EXPECT_EQ(GameManager::msgDisplay, "You May Proceed");
    EXPECT_FALSE(gp().cameraObject[1]->enabled);
    EXPECT_TRUE(hud().variousTrainCamera[0]->enabled);
    EXPECT_FALSE(shown("waitingObject"));
    EXPECT_EQ(gp().runningRoutines("waitForOverSpeed"), 1);  // the departure's chain replaces the first
    run(1);
    EXPECT_EQ(text("timerLbl"), "01:57");
}

// Over the limit for ten seconds costs the same after a station stop as after the start, over
// two stops in a row (each departure restarts the one check).
TEST_F(JourneyTest, OverSpeedAfterAStationStopCostsAsMuchAsBefore) {
    loadAndRelease();
    holdTrainStill();
    GameManager::speedLimit = 50;
    // Returns the accuracy lost in ten seconds at 60 against a limit of 50. The speed goes back to
    // 0 so that the station stop that follows adds no over-speed penalty of its own.
    auto overFor10s = [&] {
        const int before = GameManager::accuracy;
        GameManager::speed = 60;
        run(10);
        GameManager::speed = 0;
        return before - GameManager::accuracy;
    };
    const int fromStart = overFor10s();
    EXPECT_EQ(fromStart, 14);  // at 3 s and at 8 s
    for (int stop = 1; stop <= 2; ++stop) {
        startStationStop();
        run(10.05);
        EXPECT_EQ(GameManager::msgDisplay, "You May Proceed");
        // A check chain left over from before the stop would charge alongside the new one and make
        // this loss larger than 14. The three windows cost 42 in all, so accuracy stays well above
        // 0 and the floor cannot hide a difference.
        EXPECT_EQ(overFor10s(), fromStart) << "after stop " << stop;
        EXPECT_EQ(gp().runningRoutines("waitForOverSpeed"), 1) << "after stop " << stop;
    }
}

// With isGameCompleted set beforehand, the end of the wait completes the journey instead of
// sending the train off, so the waiting message is not replaced. isGameOver is true after a
// success too: it marks a journey that has ended, not one that was lost.
TEST_F(JourneyTest, StationStopAfterCompletMarkerCompletesTheJourney) {
    loadAndRelease();
    holdTrainStill();
    GameManager::isGameCompleted = true;
    startStationStop();
    run(10.05);
    EXPECT_EQ(GameManager::msgDisplay, "Waiting for passengers");
    EXPECT_TRUE(shown("popupBG3"));
    EXPECT_TRUE(GameManager::isGameOver);
}

TEST_F(JourneyTest, WarningsShareOneHideTimer) {
    loadAndRelease();
    holdTrainStill();
    run(3.1);  // the release message is gone
    gp().Signal_Ahead();
    EXPECT_EQ(GameManager::msgDisplay, "Signal Ahead");
    EXPECT_EQ(gp().signalImg->sprite, "signal_stop");
    EXPECT_TRUE(gp().signalImg->enabled);
    run(2);
    gp().Turn_Left_Ahead();
    EXPECT_EQ(GameManager::msgDisplay, "Left Turn Ahead");
    // The second warning restarts the hide delay, which ends between 3.4 and 3.6 s after it. Had
    // the first warning's timer survived, the message would have gone about 1.5 s after the second
    // warning.
    run(3.4);
    EXPECT_TRUE(shown("messageDisplayObject"));
    run(0.2);
    EXPECT_FALSE(shown("messageDisplayObject"));
    EXPECT_TRUE(gp().signalImg->enabled);  // the stop icon stays
}

// The argument is a command: 1 starts the current train, 2 stops it and moves to the next, 3
// switches the signal to green. A number outside these, such as 7, leaves the index alone.
TEST_F(JourneyTest, ComputerTrainsStartStopClearAndWrap) {
    load();
    auto* ai = gp().totalAITrain[0]->getComponent<AITrainScript>();
    gp().aiTrainTravels(1);
    EXPECT_TRUE(ai->isAITrainStart);
    gp().aiTrainTravels(2);
    EXPECT_FALSE(ai->isAITrainStart);
    EXPECT_EQ(gp().aiIndex, 0);  // one train: wraps back to it
    gp().aiTrainTravels(3);
    EXPECT_TRUE(shown("signalGreen"));
    EXPECT_FALSE(shown("signalRed"));
    EXPECT_EQ(gp().signalImg->sprite, "signal_go");
    gp().aiTrainTravels(7);
    EXPECT_EQ(gp().aiIndex, 0);
    // With an empty list there is no train to stop and no length to wrap the index around, so the
    // command must leave the index as it is.
    gp().totalAITrain.clear();
    gp().aiTrainTravels(2);  // nothing to act on
    EXPECT_EQ(gp().aiIndex, 0);
}

// RACING_AI_STOP_BOOL arms the stop. Starting the opponent leaves it false, so a stop right
// afterwards does nothing. Once it is set, one stop takes effect and uses it up.
TEST_F(JourneyTest, RacingOpponentStopsAtMostOnceAndNotAfterStart) {
    load();
    EXPECT_NO_FATAL_FAILURE(gp().Racing_AI_STOP());  // no opponent: nothing
    GameObject& racer = t->createObject("RACING_AITrain");
    auto& r = racer.addComponent<RACING_AITrainScript>();
    gp().Racing_Train_Obj = &racer;
    r.isAITrainStart = true;
    gp().Racing_AI_START();
    EXPECT_FALSE(gp().RACING_AI_STOP_BOOL);
    gp().Racing_AI_STOP();
    EXPECT_TRUE(r.isAITrainStart);

    gp().RACING_AI_STOP_BOOL = true;
    gp().Racing_AI_STOP();
    EXPECT_FALSE(r.isAITrainStart);
    EXPECT_FALSE(r.SpeedDECRE);
    // The opponent is set moving again by hand, so that a second stop would be noticed if it still
    // acted.
    r.isAITrainStart = true;
    gp().Racing_AI_STOP();
    EXPECT_TRUE(r.isAITrainStart);
}

// The opponent is attached after the load but before the release, in time for the start sequence
// to find it. The player is released at 4 s and the opponent at 5 s, so the check at 4 s finds one
// moving and the other still held.
TEST_F(JourneyTest, StartLightsReleaseTheOpponentOneSecondLater) {
    load();
    GameObject& racer = t->createObject("RACING_AITrain");
    auto& r = racer.addComponent<RACING_AITrainScript>();
    gp().Racing_Train_Obj = &racer;
    run(4.0);
    EXPECT_TRUE(gp().isTrainStart);
    EXPECT_FALSE(r.isAITrainStart);
    run(1.02);
    EXPECT_TRUE(r.isAITrainStart);
}

// The journey ends and the speed drops to 0 at once, but the fail panel waits until the explosion
// is over. The checks at 0.95 and 1.05 s bracket that moment.
TEST_F(JourneyTest, CrashShowsTheExplosionForOneSecondThenFails) {
    loadAndRelease();
    GameManager::speed = 40;
    gp().trainAccedent();
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(GameManager::speed, 0);
    GameObject* blast = t->find("blastObject(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(hud().trainBlastSound->isPlaying());
    run(0.95);
    EXPECT_FALSE(shown("popupBG2"));
    run(0.1);
    // The explosion is looked up again by name, because the earlier pointer must not be used once
    // the object has been removed.
    EXPECT_EQ(t->find("blastObject(Clone)"), nullptr);
    EXPECT_EQ(text("gameOverMsg"), "Train Crash");
    EXPECT_TRUE(shown("popupBG2"));
}

// Starting a routine under a name already in use adds a second one beside the first. Had it
// replaced the first, the pointer shown again at 0.3 s would still be visible at 0.8 s. Stopping
// by name ends both.
TEST_F(JourneyTest, HandPointersBlinkUntilStoppedByName) {
    load();
    gp().startRoutine("waitForLeftHandTutorial", gp().waitForLeftHandTutorial());
    run(0.3);
    gp().startRoutine("waitForLeftHandTutorial", gp().waitForLeftHandTutorial());
    EXPECT_TRUE(shown("leftHandObject"));
    run(0.5);  // the first chain hid it at 0.75
    EXPECT_FALSE(shown("leftHandObject"));
    run(0.5);
    EXPECT_TRUE(shown("leftHandObject"));
    EXPECT_EQ(gp().runningRoutines("waitForLeftHandTutorial"), 2);
    gp().stopRoutines("waitForLeftHandTutorial");
    EXPECT_EQ(gp().runningRoutines("waitForLeftHandTutorial"), 0);
}

TEST_F(JourneyTest, AppPauseAndResumeBothPauseTheJourney) {
    loadAndRelease();
    t->applicationPause(true);
    t.frames(1, kFps);
    EXPECT_EQ(t->time().timeScale, 0);
    EXPECT_TRUE(GameManager::isGamePause);
    EXPECT_TRUE(shown("popupBG4"));
    // Returning to the app does not restart time: the pause panel stays up, and the 3 s run below
    // leaves the clock where it was.
    t->applicationPause(false);
    t.frames(1, kFps);
    EXPECT_EQ(t->time().timeScale, 0);
    EXPECT_TRUE(shown("popupBG4"));
    std::string before = text("timerLbl");
    run(3);
    EXPECT_EQ(text("timerLbl"), before);  // the countdown stands still
}

}  // namespace ml::test
