// Journey outcome and scoring, the journey catalogue and the label updater.
#include <algorithm>
#include <functional>

#include "JourneyFixture.h"
#include "ads/FBAds.h"
#include "journey/JourneyCatalogue.h"
#include "journey/TextLabelUpdateScript.h"

namespace ml::test {

// Completes the first journey on fresh values and checks what is saved, what is shown and that the
// writes go together. Three stars meet the need of 2 set below, so the unlocked level moves from 0
// to 1.
TEST_F(JourneyTest, FirstCompletionInIndiaScoresAndUnlocks) {
    load();
    int xp = t.store.getInt(SaveKeys::kTotalXp);
    t.store.setInt(SaveKeys::lvlNeedStar(1), 2);
    GameManager::levelNo = 0;
    // Recording starts after the setup writes, so the first transaction on the list is the one
    // made by the completion.
    t.store.recordTransactions = true;
    hud().levelCompleted();
    ASSERT_FALSE(t.store.transactions.empty());
    auto first = t.store.transactions.front();
    // Sorted because the order of the keys within one transaction doesn't matter, only which keys
    // share it.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"1_Lvl_Completed", "ALL_LVL_STAR", "LEVEL_0_BEST_ACCURACY",
                                               "LEVEL_0_BEST_TIME", "TOTAL_XP", "UnlockedLevel", "levelNo0totalStar"}))
        << "a completion, its personal bests included, lands whole or not at all";
    EXPECT_EQ(t.store.getInt("levelNo0totalStar"), 3);
    EXPECT_EQ(t.store.getInt("1_Lvl_Completed"), 1);
    EXPECT_EQ(t.store.getInt(SaveKeys::kTotalXp), xp + 1000);
    EXPECT_EQ(t.store.getInt(SaveKeys::kAllLvlStar), 3);
    EXPECT_EQ(t.store.getInt("UnlockedLevel"), 1);
    EXPECT_EQ(gp().starEarn, 3);
    EXPECT_EQ(GameManager::Lvl_XP, 1000);
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_TRUE(shown("popupBG3"));
}

// The stars of six journeys at 3 each add up to 18. Journey 2 is played again and must be counted
// once, so the sum stays 18 and not 21, while the 1000 XP are granted every time.
TEST_F(JourneyTest, ReplayingAnEarlierJourneyGrantsXpButUnlocksNothing) {
    load();
    t.store.setInt("1_Lvl_Completed", 6);
    t.store.setInt("UnlockedLevel", 6);
    for (int n = 0; n <= 5; ++n) t.store.setInt("levelNo" + std::to_string(n) + "totalStar", 3);
    int xp = t.store.getInt(SaveKeys::kTotalXp);
    GameManager::levelNo = 2;
    hud().levelCompleted();
    EXPECT_EQ(t.store.getInt("levelNo2totalStar"), 3);
    EXPECT_EQ(t.store.getInt("1_Lvl_Completed"), 6);
    EXPECT_EQ(t.store.getInt("UnlockedLevel"), 6);
    EXPECT_EQ(t.store.getInt(SaveKeys::kTotalXp), xp + 1000);
    EXPECT_EQ(t.store.getInt(SaveKeys::kAllLvlStar), 18);
}

// The train type stored before the load selects the country. Journey 4 raises the completed count
// to 5 and the unlocked level from 4 to 5, both under the second country's keys, and the first
// country's keys stay at 0.
TEST_F(JourneyTest, PakistanCompletionUsesItsOwnKeys) {
    t.store.setInt(SaveKeys::kTrainType, 2);
    load();
    GameManager::levelNo = 4;
    t.store.setInt("UnlockedLevel_PAK", 4);
    hud().levelCompleted();
    EXPECT_EQ(t.store.getInt("levelNo_PAK4totalStar"), 3);
    EXPECT_EQ(t.store.getInt("levelNo4totalStar"), 0);
    EXPECT_EQ(t.store.getInt("2_Lvl_Completed"), 5);
    EXPECT_EQ(t.store.getInt("UnlockedLevel_PAK"), 5);
    EXPECT_EQ(t.store.getInt("UnlockedLevel"), 0);
}

// Completing journey 12 would ask for level 13, and the value must stay at 12. Journeys 10 and 11
// save 3 stars each under their own keys, yet the total used for unlocking stays at 0.
TEST_F(JourneyTest, UnlockingStopsAtTwelveAndLateStarsAreNotSummed) {
    load();
    t.store.setInt("UnlockedLevel", 12);
    GameManager::levelNo = 12;
    hud().levelCompleted();
    EXPECT_EQ(t.store.getInt("UnlockedLevel"), 12);
    for (int no : {10, 11}) {  // a journey ends once: each completion is a journey of its own
        load();
        GameManager::levelNo = no;
        hud().levelCompleted();
    }
    EXPECT_EQ(t.store.getInt("levelNo10totalStar"), 3);
    EXPECT_EQ(t.store.getInt("levelNo11totalStar"), 3);
    EXPECT_EQ(t.store.getInt(SaveKeys::kAllLvlStar), 0);
}

// A completion earns 3 stars here, one short of the 4 needed, so the next journey stays locked.
TEST_F(JourneyTest, NotEnoughStarsUnlockNothing) {
    load();
    t.store.setInt(SaveKeys::lvlNeedStar(1), 4);
    GameManager::levelNo = 0;
    hud().levelCompleted();
    EXPECT_EQ(t.store.getInt("UnlockedLevel"), 0);
}

// GameManager::isGameOver is set at once, the handler's isGameOver only when the second has
// passed. Code that reads one of them can't use the other in its place.
TEST_F(JourneyTest, EndOfJourneyAdWaitsOneSecondOfGameTime) {
    loadAndRelease();
    holdTrainStill();
    hud().gameOver("Signal Missed");
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_TRUE(shown("popupBG2"));
    hud().buttonClicked("pauseBtn");
    // Three seconds of frames at time scale 0 count for nothing, so after resuming, the whole
    // second is still to come.
    run(3);
    EXPECT_FALSE(hud().isGameOver);  // paused inside the second: still waiting
    hud().buttonClicked("resumeBtn");
    run(1.02);
    EXPECT_TRUE(hud().isGameOver);
}

// Only the first turn of each side is cleared on failure. The second right turn, set the same way,
// must keep its value.
TEST_F(JourneyTest, FailureClearsOnlyTheFirstTurns) {
    loadAndRelease();
    GameManager::isFirstRightTurn = GameManager::isFirstLeftTurn = GameManager::isSecondRightTurn = true;
    hud().gameOver("Train Crash");
    EXPECT_EQ(text("gameOverMsg"), "Train Crash");
    EXPECT_FALSE(GameManager::isFirstRightTurn);
    EXPECT_FALSE(GameManager::isFirstLeftTurn);
    EXPECT_TRUE(GameManager::isSecondRightTurn);
}

// Whatever would end the journey after it has ended changes nothing: no second panel, no
// second score, no second interstitial.
TEST_F(JourneyTest, AJourneyEndsOnce) {
    // The event that comes after the end. A null later means that nothing is called and the
    // countdown reaching 0 is the late event.
    struct Case {
        const char* name;
        bool completeFirst;
        std::function<void(GeneralFunctions&)> later;
    };
    const Case cases[] = {
        {"completed, then the countdown runs out", true, nullptr},
        {"completed, then a failing marker", true, [](GeneralFunctions& h) { h.gameOver("Station Missed"); }},
        {"failed, then a second failure", false,
         [](GeneralFunctions& h) { h.gameOver("You are on 2<size=25>nd</size> rank"); }},
        {"failed, then the end point", false, [](GeneralFunctions& h) { h.levelCompleted(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so the XP is zeroed here and the events are cleared at the
        // end of the loop. Otherwise a case would count what the one before it left.
        t.store.setInt(SaveKeys::kTotalXp, 0);
        loadAndRelease();
        holdTrainStill();
        gp().secTimer = 1;  // the last second of the countdown
        if (c.completeFirst)
            hud().levelCompleted();
        else
            hud().gameOver("Train Crash");
        // Half a second is inside the one-second wait for the ad, the moment when a second ending
        // could still ask for another one.
        run(0.5);
        if (c.later) c.later(hud());
        run(1.5);  // the countdown reaches 0 in here, and the end-of-journey ad is asked for
        EXPECT_EQ(shown("popupBG3"), c.completeFirst);
        EXPECT_EQ(shown("popupBG2"), !c.completeFirst);
        EXPECT_EQ(text("gameOverMsg"), c.completeFirst ? "" : "Train Crash");
        EXPECT_EQ(t.store.getInt(SaveKeys::kTotalXp), c.completeFirst ? 1000 : 0);
        int asked = 0;
        // Counts the log entries that ask for the interstitial. Two seconds have passed since the
        // first ending, so a second request would have shown up by now.
        for (auto& e : t.eventsOf("log")) asked += e.find("\"Show Int\"") != std::string::npos;
        EXPECT_EQ(asked, 1) << "one interstitial per journey";
        t.events.clear();
    }
}

TEST_F(JourneyTest, CatalogueFillsTheDetailsOfJourneysZeroToNine) {
    load();
    GameManager::levelNo = 7;
    hud().nextLeveldetails();
    EXPECT_EQ(GameManager::fromStationName, "LUCKNOW");
    EXPECT_EQ(GameManager::toStationName, "AHMEDABAD");
    EXPECT_EQ(GameManager::totalTimeDisplay, "05:37");
    EXPECT_EQ(GameManager::totalStartion, 1);
    EXPECT_EQ(journeyDetails(2)->toStationName, "AHMEDABAD");
    // Journey 10 is past the catalogue's end, and the details of journey 7 stay in place. An index
    // below 0 gives a null pointer, so callers must check before they read.
    GameManager::levelNo = 10;
    hud().nextLeveldetails();
    EXPECT_EQ(GameManager::fromStationName, "LUCKNOW");
    EXPECT_EQ(journeyDetails(-1), nullptr);
}

TEST_F(JourneyTest, LevelSelectStoresTheChoiceAndTellsTheMap) {
    load();
    int told = -1;
    GeneralFunctions::levelMapSelect = [&](int no) { told = no; };
    hud().levelSelect(3);
    // The callback is static and captures a local of this test by reference, so it has to be
    // removed before the test ends.
    GeneralFunctions::levelMapSelect = nullptr;
    EXPECT_EQ(GameManager::levelNo, 3);
    EXPECT_EQ(t.store.getInt(SaveKeys::kCurrentLvlInd), 3);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(GameManager::fromStationName, "MANALI");
}

// Buttons count from 0, and button i is open when i is below the unlocked level. A level of 12
// therefore opens all twelve, and 10 leaves buttons 10 and 11 locked.
TEST_F(JourneyTest, LockDisplayTreatsEveryButtonAlike) {
    load();
    std::vector<Ref<GameObject>> lock, unlock, star;
    for (int i = 0; i < 12; ++i) {
        lock.emplace_back(&t->createObject("lock" + std::to_string(i)));
        unlock.emplace_back(&t->createObject("unlock" + std::to_string(i)));
        star.emplace_back(&t->createObject("star" + std::to_string(i)));
        // Starts hidden, so that finding it active later proves the call showed it.
        unlock.back()->setActive(false);
    }
    hud().lockLevel = lock;
    hud().unlockLevel = unlock;
    hud().starLevel = star;
    t.store.setInt("UnlockedLevel", 12);
    hud().setLockUnlockButtons();
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(lock[i]->activeSelf()) << i;
        EXPECT_TRUE(unlock[i]->activeSelf()) << i;
        EXPECT_TRUE(star[i]->activeSelf()) << i;
    }
    // The second call has to take back what the first one showed: buttons 10 and 11 get their
    // locks again and lose their stars.
    t.store.setInt("UnlockedLevel", 10);
    hud().setLockUnlockButtons();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(lock[i]->activeSelf(), i >= 10) << i;
        EXPECT_EQ(star[i]->activeSelf(), i < 10) << i;
    }
}

// The text is chosen by the label object's name. Journey numbers count from 0 inside and from 1 on
// screen, so levelNo 0 reads "Level 1".
TEST(TextLabelUpdateScript, TextByObjectName) {
    GameManager::resetToInitialValues();
    GameManager::speedLimit = 50;
    GameManager::msgDisplay = "Signal Ahead";
    GameManager::levelNo = 0;
    GameManager::totalTimeDisplay = "02:20";
    GamePlayManager::Train_Slider_Val = 75.0f;
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"SpeedLimitTxt", "0-50"},     {"ObservationLbl", "Signal Ahead"}, {"totalTimeDisplay", "02:20"},
        {"totalStationDisplay", "50"}, {"Level_No_Show", "Level 1"},       {"Level_No", "1"},
        {"Exc_Percent_TXT", "75%"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(TextLabelUpdateScript::textFor(c.name, out)) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
    }
    std::string out = "kept";
    GameManager::failReason = "Train Crash";
    // The upgrade hint depends on why the journey failed: a crash gives no text, running out of
    // time does. The next check shows that label names are matched by exact case.
    EXPECT_FALSE(TextLabelUpdateScript::textFor("NEED_Upgrade", out));
    EXPECT_FALSE(TextLabelUpdateScript::textFor("speedlimittxt", out));
    GameManager::failReason = "Time Over";
    EXPECT_TRUE(TextLabelUpdateScript::textFor("NEED_Upgrade", out));
    EXPECT_EQ(out, "Upgrade your train & complete this level");
    // This value is static and outlives the test, so it is put back for whatever runs next.
    GamePlayManager::Train_Slider_Val = 0;
}

}  // namespace ml::test

namespace ml::test {

// The ad code keeps a function, not a value, and asks at the moment the reward is due. That is why
// a reward set after the level has loaded is the one it gets.
TEST_F(JourneyTest, RewardedVideosAskTheRunningHandlerForTheirReward) {
    load();
    hud().reward = Reward::freexp;
    ASSERT_TRUE(FBAds::nextReward);
    EXPECT_EQ(FBAds::nextReward(), Reward::freexp);
}

}  // namespace ml::test
