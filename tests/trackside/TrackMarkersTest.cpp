// The train detector's marker vocabulary and the seven track markers, driven by
// trigger reports on a small scene with a journey controller and HUD handler.
#include <gtest/gtest.h>

#include <cmath>

#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "journey/TextLabelUpdateScript.h"
#include "motion/AITrainScript.h"
#include "motion/RACING_AITrainScript.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"
#include "trackside/CrossingDetector.h"
#include "trackside/Min_SpeedLimit.h"
#include "trackside/STOP_TURN.h"
#include "trackside/Signal_Missing.h"
#include "trackside/StationStopPoint.h"
#include "trackside/Station_Distance_Count.h"
#include "trackside/TrainDetectingScript.h"
#include "trackside/Train_NextStation.h"
#include "trackside/Tunnel_Camera.h"
#include "trackside/Turn_Signal_Ahead.h"

namespace ml {
namespace {

// Every test drives the markers through this scene. marker() puts a component on a new named
// object, then enter() and leave() call its trigger callbacks directly, so no train has to move
// and no collision has to happen. Results are read from GameManager's static fields, from the
// controller components and from the failure label.
struct Track : ::testing::Test {
    test::GameRuntime t;
    Scene* scene = nullptr;
    GamePlayManager* gp = nullptr;
    GeneralFunctions* gf = nullptr;
    Label* failText = nullptr;
    GameObject* boat = nullptr;
    GameObject* racer = nullptr;
    GameObject* panel = nullptr;
    Label* observation = nullptr;
    std::vector<Camera*> cams;
    std::map<std::string, GameObject*> visitors;

    void SetUp() override {
        t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);  // no tutorial freezing the clock
        scene = &t.scene("Level0", [&](Scene& s) {
            auto& all = s.create("AllScripts");
            gp = &all.addComponent<GamePlayManager>();
            gf = &all.addComponent<GeneralFunctions>();
            auto& fail = s.create("gameOverMsg");
            failText = &fail.addComponent<Label>();
            // The tests read the failure wording back from this label, while the bare reason is
            // read from GameManager::failReason. The two can differ, as the lost race shows.
            gf->gameOverMsg = failText;
            boat = &s.create("Boat");
            boat->addComponent<AITrainScript>();
            gp->boatObject = boat;
            racer = &s.create("RACING_AITrain");
            racer->addComponent<RACING_AITrainScript>();
            gp->Racing_Train_Obj = racer;
            panel = &s.create("messageDisplayObject");
            // The label is a child of the message panel, so a test can check the text and the
            // visibility of its card separately.
            auto& obs = s.create("ObservationLbl", panel);
            observation = &obs.addComponent<Label>();
            obs.addComponent<TextLabelUpdateScript>();
            gp->messageDisplayObject = panel;
            // cams and gf->variousTrainCamera are filled in the same order, so cams[2] is the
            // camera that the game code reaches as index 2. The tunnel test depends on this.
            for (int i = 0; i < 4; ++i) {
                auto& c = s.create("variousTrainCamera" + std::to_string(i)).addComponent<Camera>();
                cams.push_back(&c);
                gf->variousTrainCamera.emplace_back(&c);
            }
            auto& cb = s.create("CameraBtn");
            cb.addComponent<Button>();
            for (const char* v : {"Train", "Engine_New", "AITrain", "RACING_AITrain", "Coach"})
                visitors[v] = &s.create(v);
            // The racer built earlier carries RACING_AITrainScript, so the map entry is pointed at
            // it in place of the bare object the loop has just made.
            visitors["RACING_AITrain"] = racer;
            // Both components are needed because the turn lock is checked on the button's
            // interactable flag and on the image's raycastTarget.
            for (const char* btn : {"LBtn", "RBtn"}) {
                auto& b = s.create(btn);
                b.addComponent<Button>();
                b.addComponent<Image>();
            }
        });
        t.frames(1);
    }

    template <class B = TrainDetectingScript>
    B& marker(const std::string& name) {
        // A new object is made on each call, even for a name already in use, so state held by an
        // earlier marker does not carry over to the next one.
        return scene->create(name).addComponent<B>();
    }
    template <class B>
    void enter(B& m, const std::string& visitor) {
        // at() throws on a name that SetUp did not create, so a misspelt visitor fails the test
        // instead of adding a null entry to the map.
        m.onTriggerEnter(*visitors.at(visitor));
    }
    template <class B>
    void leave(B& m, const std::string& visitor) {
        m.onTriggerExit(*visitors.at(visitor));
    }
    // Completion is recognised by the level's reward of 1000. A test that needs to see a second
    // award must set Lvl_XP back to 0 first.
    bool completed() const { return GameManager::Lvl_XP == 1000; }
};

TEST_F(Track, SpeedBoardsAnswerOnlyThePlayersTrain) {
    for (auto [name, limit] : std::vector<std::pair<std::string, int>>{
             {"180", 180}, {"150", 150}, {"120", 120}, {"100", 100}, {"80", 80}, {"50", 50}}) {
        // 7 is none of the six limits, so any board that answers the wrong visitor changes the
        // value visibly.
        GameManager::speedLimit = 7;
        auto& m = marker(name);
        enter(m, "AITrain");
        enter(m, "Engine_New");
        EXPECT_EQ(GameManager::speedLimit, 7) << name;
        enter(m, "Train");
        EXPECT_EQ(GameManager::speedLimit, limit) << name;
    }
    GameManager::speedLimit = 7;
    enter(marker("120 "), "Train");  // names are exact
    EXPECT_EQ(GameManager::speedLimit, 7);
}

TEST_F(Track, JunctionWindowsToggleOnEachVisit) {
    // Pointers to members pair each marker name with the flag it flips, so one loop can cover all
    // seven windows.
    std::vector<std::pair<std::string, bool GeneralFunctions::*>> windows = {
        {"FirstRight", &GeneralFunctions::isFirstRight}, {"SecondRight", &GeneralFunctions::isSecondRight},
        {"ThirdRight", &GeneralFunctions::isThirdRight}, {"FourthRight", &GeneralFunctions::isFourthRight},
        {"FirstLeft", &GeneralFunctions::isFirstLeft},   {"SecondLeft", &GeneralFunctions::isSecondLeft},
        {"ThirdLeft", &GeneralFunctions::isThirdLeft}};
    for (auto& [name, flag] : windows) {
        auto& m = marker(name);
        enter(m, "AITrain");
        EXPECT_FALSE(gf->*flag) << name;
        // The first visit opens the window and the second shuts it again. A marker that merely set
        // the flag would pass the first check and fail the second.
        enter(m, "Train");
        EXPECT_TRUE(gf->*flag) << name;
        enter(m, "Train");
        EXPECT_FALSE(gf->*flag) << name;
    }
    // The right side has a fourth window but the left has three, so this name must stay outside
    // the vocabulary.
    EXPECT_FALSE(TrainDetectingScript::isKnownMarkerName("FourthLeft"));
}

TEST_F(Track, BoatStartInvertsTheBoatAndHandsBlinkUntilStopped) {
    auto& m = marker("BoatStart");
    enter(m, "Train");
    EXPECT_TRUE(boat->getComponent<AITrainScript>()->isAITrainStart);
    enter(m, "Train");
    EXPECT_FALSE(boat->getComponent<AITrainScript>()->isAITrainStart);

    auto& hand = scene->create("leftHandObject");
    // The hand starts hidden, so finding it active later proves that the marker showed it.
    hand.setActive(false);
    gp->leftHandObject = &hand;
    enter(marker("LeftHandOn"), "Train");
    // Two markers start two routines of the same name side by side; the second does not replace
    // the first. LeftHandOff has to stop both, which is why the count must fall from 2 to 0 and
    // not to 1.
    enter(marker("LeftHandOn"), "Train");
    EXPECT_EQ(gp->runningRoutines("waitForLeftHandTutorial"), 2);
    EXPECT_TRUE(hand.activeSelf());
    enter(marker("LeftHandOff"), "Train");
    EXPECT_EQ(gp->runningRoutines("waitForLeftHandTutorial"), 0);
    EXPECT_FALSE(hand.activeSelf());
}

TEST_F(Track, CrashNeedsThePlayersEngineAndABodyName) {
    for (const char* body : {"Engine_New", "Coach", "Obstruct", "Couch_body", "Train_body", "Engine_New123"}) {
        // The previous body's crash leaves these set. Without the reset, the check that Train
        // causes no crash would fail from the second body on.
        GameManager::isGameOver = false;
        GameManager::failReason.clear();
        auto& m = marker(body);
        // Train and Engine_New are separate visitors. Touching a body with Train is harmless, and
        // the crash is reported for Engine_New.
        enter(m, "Train");
        EXPECT_FALSE(GameManager::isGameOver) << body;
        enter(m, "Engine_New");
        EXPECT_TRUE(GameManager::isGameOver) << body;
        EXPECT_EQ(GameManager::failReason, "Train Crash") << body;
    }
    // The reason is available at once, but the label is read after 1.2 seconds of game time, so
    // its text may arrive later than the flag.
    t.seconds(1.2);
    EXPECT_EQ(failText->text(), "Train Crash");
}

TEST_F(Track, EndPointAcceptsOneArrival) {
    auto& end = marker("TrainEndPoint");
    enter(end, "Train");
    EXPECT_TRUE(GameManager::isTrainStop);
    EXPECT_TRUE(completed());
    // The reward is wiped by hand so that a second award for the same arrival would show up as
    // 1000 again.
    GameManager::Lvl_XP = 0;
    enter(end, "Train");  // still inside: nothing more
    EXPECT_EQ(GameManager::Lvl_XP, 0);
    // Leaving after an accepted arrival releases the stop, both in GameManager and in the marker's
    // own flag, and must not count as a missed station. The empty label confirms that.
    leave(end, "Train");
    EXPECT_FALSE(GameManager::isTrainStop);
    EXPECT_FALSE(end.getIsStopFlag());
    EXPECT_EQ(failText->text(), "");
}

TEST_F(Track, OpponentFirstAtTheEndPointLosesTheRace) {
    auto& end = marker("TrainEndPoint");
    // A non-empty reason is planted so that finding it empty afterwards proves the marker cleared
    // it. The player is told the rank on the label instead.
    GameManager::failReason = "x";
    enter(end, "RACING_AITrain");
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(GameManager::failReason, "");
    EXPECT_EQ(failText->text(), "You are on 2<size=25>nd</size> rank");
    // The race is already lost, so the player's later arrival at the same marker must not complete
    // the level.
    enter(end, "Train");
    EXPECT_FALSE(completed());
}

TEST_F(Track, LeavingTheEndPointWithoutAStopMissesTheStation) {
    auto& end = marker("TrainEndPoint");
    // No visitor has entered this marker, so it holds no stop. The computer train may pass out of
    // it without effect, while the same exit by Train fails the journey.
    leave(end, "AITrain");
    EXPECT_FALSE(GameManager::isGameOver);
    leave(end, "Train");
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(GameManager::failReason, "Station Missed");
    EXPECT_EQ(failText->text(), "Station Missed");
}

TEST_F(Track, RacingMarkers) {
    auto* r = racer->getComponent<RACING_AITrainScript>();
    auto& stop = marker("Racing_AI_STOP");
    enter(stop, "RACING_AITrain");  // the stop of a journey whose opponent was never started by a marker
    EXPECT_FALSE(r->isAITrainStart);
    EXPECT_FALSE(gp->RACING_AI_STOP_BOOL);

    auto& start = marker("Racing_AI_START");
    // The start marker ignores Train and answers AITrain, but the script it sets going is the one
    // on the racer. It also leaves SpeedDECRE cleared.
    enter(start, "Train");
    EXPECT_FALSE(start.getRacingStartCheck());
    enter(start, "AITrain");
    EXPECT_TRUE(start.getRacingStartCheck());
    EXPECT_TRUE(r->isAITrainStart);
    EXPECT_FALSE(r->SpeedDECRE);

    r->SpeedDECRE = true;
    // A known speed of 40 is set by hand. The check asks for some drop within a quarter of a
    // second, not for a particular braking rate.
    r->Train_Speed = 40;
    enter(marker("Racing_AI_Speed_Decrese"), "RACING_AITrain");
    t.seconds(0.25);
    EXPECT_LT(r->Train_Speed, 40);
}

TEST_F(Track, StopTurnLocksBothButtonsWhenTheWindowIsShut) {
    // True when all four switches are off. EXPECT_FALSE(locked()) therefore says that at least one
    // is still on, not that both buttons are fully usable.
    auto locked = [&] {
        auto* l = scene->find("LBtn");
        auto* r = scene->find("RBtn");
        return !l->getComponent<Button>()->interactable && !l->getComponent<Image>()->raycastTarget &&
               !r->getComponent<Button>()->interactable && !r->getComponent<Image>()->raycastTarget;
    };
    // Three visits that must not lock come first: an open window, a name that is no window, and
    // the computer train at a shut one. The locking visit is last because nothing here unlocks the
    // buttons again.
    gf->isSecondLeft = true;
    enter(marker<STOP_TURN>("SecondLeft"), "Train");
    EXPECT_FALSE(locked());
    enter(marker<STOP_TURN>("Junction"), "Train");
    EXPECT_FALSE(locked());
    gf->isSecondLeft = false;
    enter(marker<STOP_TURN>("SecondLeft"), "AITrain");
    EXPECT_FALSE(locked());
    enter(marker<STOP_TURN>("SecondLeft"), "Train");
    EXPECT_TRUE(locked());
}

TEST_F(Track, WarningsLastOneShows) {
    auto& w = marker<Turn_Signal_Ahead>("Warn");
    // With all three flags on, the warnings compete for the one msgDisplay, and the right turn is
    // the text that remains.
    w.Signal = w.Turn_Left = w.Turn_Right = true;
    enter(w, "AITrain");
    EXPECT_EQ(GameManager::msgDisplay, "");
    enter(w, "Train");
    EXPECT_EQ(GameManager::msgDisplay, "Right Turn Ahead");
    EXPECT_TRUE(panel->activeSelf());
}

// The warning's icon is the signal's own aspect: stop while its green lamp is dark (and it
// stays), proceed for a moment when the signal is already clear.
TEST_F(Track, SignalWarningShowsTheSignalsAspect) {
    auto& icon = scene->create("signalImg").addComponent<Image>();
    gp->signalImg = &icon;
    // The position in this list matters: index 0 is shown while the green lamp is dark and index 2
    // while it is lit.
    gp->signalSprite = {"signal_stop", "", "signal_go"};
    auto& green = scene->create("GreenLight");
    auto& w = marker<Turn_Signal_Ahead>("SignalAhead");
    w.Signal = true;
    w.Green_Light = &green;
    t.seconds(8);  // past the start lights, which show and then hide the icon themselves
    enter(w, "Train");
    EXPECT_EQ(icon.sprite, "signal_go");
    EXPECT_TRUE(icon.enabled);
    EXPECT_EQ(GameManager::msgDisplay, "Signal Ahead");
    // The proceed icon must be gone after 3.2 seconds. The stop icon is later given 4 seconds,
    // longer than that, so its still being visible shows that no such timer hides it.
    t.seconds(3.2);
    EXPECT_FALSE(icon.enabled);
    green.setActive(false);
    enter(w, "Train");
    EXPECT_EQ(icon.sprite, "signal_stop");
    t.seconds(4);
    EXPECT_TRUE(icon.enabled);
}

TEST_F(Track, SignalMissingFailsOnlyWithTheGreenLampOff) {
    std::vector<std::string> logged;
    t->log().listener = [&](const std::string& l) { logged.push_back(l); };
    auto& green = scene->create("GreenLight");
    auto& m = marker<Signal_Missing>("Signal");
    m.Green_Light = &green;
    enter(m, "Train");
    EXPECT_FALSE(GameManager::isGameOver);
    green.setActive(false);
    enter(m, "AITrain");
    EXPECT_FALSE(GameManager::isGameOver);
    enter(m, "Train");
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(GameManager::failReason, "Signal Missed");
    EXPECT_EQ(failText->text(), "Signal Missed");
    // Three visits leave two lines, so one of them logs nothing. The list is compared whole, which
    // means that a further line from anything else writing to this log would fail the test too.
    EXPECT_EQ(logged, (std::vector<std::string>{"Level Not Fail", "Level Fail......."}));
}

TEST_F(Track, MinimumSpeedAndNextStation) {
    auto& a = marker<Min_SpeedLimit>("Min");
    a.Min_Speed_Limit = 40;
    enter(a, "Train");
    EXPECT_EQ(GameManager::speedLimit_Min, 40);
    // This board keeps its default limit, and entering it overwrites the earlier 40 with 0, so a
    // minimum lasts only until the next such board.
    auto& b = marker<Min_SpeedLimit>("Min");
    enter(b, "Train");
    EXPECT_EQ(GameManager::speedLimit_Min, 0);

    Station_Distance_Count::NextStation = 0;
    // With three stations the counter runs 0, 1, 2 and then stays at 2, one below the total,
    // however often the marker is passed.
    Station_Distance_Count::TotalStation = 3;
    auto& next = marker<Train_NextStation>("NextStation");
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        enter(next, "Train");
        seen.push_back(Station_Distance_Count::NextStation);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 2}));
}

TEST_F(Track, TunnelWithBothFlagsGoesInAndStraightBackOut) {
    // Camera 1 is the view in use before the tunnel, and it is the one the exit has to bring back.
    gf->cameraCounter = 1;
    auto& in = marker<Tunnel_Camera>("TunnelEnter");
    in.Tunnel_Enter = true;
    enter(in, "Train");
    EXPECT_TRUE(cams[2]->enabled);
    EXPECT_FALSE(cams[1]->enabled);
    // The camera button is locked for as long as the tunnel view is on; the exit below must unlock
    // it.
    EXPECT_FALSE(scene->find("CameraBtn")->getComponent<Button>()->interactable);
    auto& both = marker<Tunnel_Camera>("Tunnel");
    // With both flags set, the entry is handled before the exit, so a single visit ends on the
    // outside view. In the opposite order camera 2 would be left on.
    both.Tunnel_Enter = both.Tunnel_Exit = true;
    enter(both, "Train");
    EXPECT_TRUE(cams[1]->enabled);
    EXPECT_FALSE(cams[2]->enabled);
    EXPECT_TRUE(scene->find("CameraBtn")->getComponent<Button>()->interactable);
}

TEST_F(Track, FirstSignalHintRunsItsFullFiveSecondsOnce) {
    auto& obj = scene->create("Crossing");
    auto& hint = obj.addComponent<CrossingDetector>();
    auto& ps = obj.addComponent<ParticleEffect>();
    // Otherwise the effect could be playing before any visit, and the check after AITrain would
    // prove nothing.
    ps.playOnAwake = false;
    hint.msg = observation;
    hint.ps = &ps;
    t.frames(1);
    enter(hint, "AITrain");
    EXPECT_FALSE(ps.isPlaying());
    enter(hint, "Train");
    EXPECT_EQ(observation->text(), "Signal Ahead");
    // Another colour than the white messages, and one that reads on the message card's navy
    // (contrast ratio of at least 7: pure red, at 4.7, was hard to read there).
    EXPECT_NE(observation->color, (Color{1, 1, 1, 1}));
    // This is the relative luminance used for contrast ratios, with each channel made linear
    // first. The navy comes to about 0.006, so a ratio of 7 needs text of about 0.34 or more; pure
    // red has 0.2126, which gives the 4.7 mentioned above.
    auto luminance = [](Color c) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    EXPECT_GE((luminance(observation->color) + 0.05f) / (luminance({0.04f, 0.07f, 0.12f, 1}) + 0.05f), 7.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(ps.isPlaying());
    auto* updater = observation->gameObject().getComponent<TextLabelUpdateScript>();
    // The label's own updater is off while the hint holds the label, and it must be back on once
    // the hint ends.
    EXPECT_FALSE(updater->enabled);
    // 4.9 and then 0.2 seconds bracket the five-second mark, so the test fails if the hint ends
    // early or late by more than about a tenth of a second.
    t.seconds(4.9);
    EXPECT_EQ(t.store.getInt(SaveKeys::kFirstSignal), 0);  // closing the app now shows it again next time
    t.seconds(0.2);
    EXPECT_EQ(t.store.getInt(SaveKeys::kFirstSignal), 100);
    EXPECT_TRUE(updater->enabled);
    EXPECT_EQ(observation->color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(panel->activeSelf());

    // The effect is stopped by hand so that a repeated hint would be seen starting it again.
    ps.stop();
    enter(hint, "Train");
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Track, StationStopBeginsAtAStandAndLeavingWithoutOneMissesIt) {
    auto& stop = marker<StationStopPoint>("StationStop");
    gp->isTrainStart = true;
    // A stop needs two things at once: the visitor is Train and the speed is 0. The two calls that
    // follow each break one of these conditions.
    GameManager::speed = 30;
    stop.onTriggerStay(*visitors["Train"]);
    EXPECT_EQ(gp->runningRoutines("newStationStopSign"), 0);
    GameManager::speed = 0;
    stop.onTriggerStay(*visitors["AITrain"]);
    EXPECT_EQ(gp->runningRoutines("newStationStopSign"), 0);
    stop.onTriggerStay(*visitors["Train"]);
    // Stay reports repeat for as long as the train stands in the zone. The second one must not
    // start another routine, or the waiting time would run twice.
    stop.onTriggerStay(*visitors["Train"]);
    EXPECT_EQ(gp->runningRoutines("newStationStopSign"), 1);
    EXPECT_EQ(GameManager::msgDisplay, "Waiting for passengers");
    leave(stop, "Train");
    EXPECT_FALSE(GameManager::isGameOver);

    // A fresh marker is needed here, because the first one has already accepted a stop and would
    // let the train leave.
    auto& passed = marker<StationStopPoint>("StationStop");
    leave(passed, "Train");
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(failText->text(), "Station Missed");
}

}  // namespace
}  // namespace ml
