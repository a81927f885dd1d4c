/*
 * Exercises the game's global state and its saved values through the static members of
 * GameManager, with a runtime whose store stands in for the player's saved data. The tests write
 * through GameManager and read the raw keys, or set raw keys and read through GameManager, so both
 * the key names and the meaning of the numbers are pinned. Values of the current drive live in a
 * JourneyState that is compared whole against a default one. The last test needs no runtime, as it
 * only builds key strings.
 */
#include <gtest/gtest.h>

#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

// googletest builds a new fixture for each test, so each body starts with its own runtime and
// store. GameManager's members are static and outlive a body: after one test leaves gameURL at
// "changed", another in the same process still expects it empty, so setting up or tearing down the
// runtime has to put them back.
struct GameManagerTest : ::testing::Test {
    test::GameRuntime t;
};

TEST_F(GameManagerTest, FreshProcessValues) {
    EXPECT_EQ(GameManager::speedLimit, 50);
    EXPECT_EQ(GameManager::totalStartion, 50);
    EXPECT_EQ(GameManager::speed, 0);
    EXPECT_EQ(GameManager::accuracy, 0);
    EXPECT_FALSE(GameManager::isGameOver);
    EXPECT_FALSE(GameManager::isThridRightTurn);
    EXPECT_EQ(GameManager::msgDisplay, "");
}

TEST_F(GameManagerTest, FreshInstallReadsAsNothingDone) {
    // With nothing stored, both switches must read as on, which is why the saved number means
    // "off" when it is 1.
    EXPECT_TRUE(GameManager::isSoundOnOff());
    EXPECT_TRUE(GameManager::isMusicOnOff());
    EXPECT_TRUE(GameManager::isFirstTimeRun());
    EXPECT_EQ(GameManager::getLevelUnlocked(), 0);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(GameManager::getStarCalculate(k), 0) << k;
}

TEST_F(GameManagerTest, GameUrlIsDetailsAddressPlusPackageIdComputedOnce) {
    GameManager::init();
    EXPECT_EQ(GameManager::gameURL, std::string(GameManager::appDetailsAddress()) + "com.mainline.trainsim");
    EXPECT_NE(GameManager::gameURL.find("/store/apps/details?id="), std::string::npos);
    // The marker makes a second computation visible: if the next init built the address again,
    // "changed" would be lost.
    GameManager::gameURL = "changed";
    GameManager::init();
    EXPECT_EQ(GameManager::gameURL, "changed");
}

TEST_F(GameManagerTest, AccessorsCompleteAMissedInit) {
    // Shows that init has not run yet; without this the final check could pass on an address
    // filled in earlier. The getter's result is dropped because only its side effect on gameURL
    // matters.
    EXPECT_EQ(GameManager::gameURL, "");
    (void)GameManager::isSoundOnOff();
    EXPECT_EQ(GameManager::gameURL, std::string(GameManager::appDetailsAddress()) + "com.mainline.trainsim");
}

// Country form: only "TRAIN_TYPE" exactly 1 uses the India keys.
TEST_F(GameManagerTest, CountryFormOfUnlockAndStarKeys) {
    struct Case {
        int trainType;
        const char* unlockKey;
        const char* starKey;  // level 3
    };
    for (Case c : {Case{1, "UnlockedLevel", "levelNo3totalStar"}, Case{0, "UnlockedLevel_PAK", "levelNo_PAK3totalStar"},
                   Case{2, "UnlockedLevel_PAK", "levelNo_PAK3totalStar"},
                   Case{-1, "UnlockedLevel_PAK", "levelNo_PAK3totalStar"}}) {
        t.store.setInt("TRAIN_TYPE", c.trainType);
        // The number differs in each round (8, 7, 9, 6), so a value left under the shared _PAK key
        // by an earlier round can't satisfy the checks.
        GameManager::setLevelUnlocked(7 + c.trainType);
        GameManager::setStarCalculate(3, 2);
        EXPECT_EQ(t.store.getInt(c.unlockKey), 7 + c.trainType) << c.trainType;
        EXPECT_EQ(t.store.getInt(c.starKey), 2) << c.trainType;
        EXPECT_EQ(GameManager::getLevelUnlocked(), 7 + c.trainType);
        EXPECT_EQ(GameManager::getStarCalculate(3), 2);
        // The star count is 2 in every round and three rounds share the _PAK key, so it is cleared
        // here; otherwise an old 2 would hide a write that never happened.
        t.store.setInt(c.starKey, 0);
    }
    // Writing one country never touches the other.
    t.store.setInt("TRAIN_TYPE", 1);
    // Level 10 is not used by the loop, so the _PAK key for it can exist only if this call wrote
    // it.
    GameManager::setStarCalculate(10, 2);
    EXPECT_EQ(t.store.getInt("levelNo10totalStar"), 2);
    EXPECT_FALSE(t.store.has("levelNo_PAK10totalStar"));
    t.store.setInt("TRAIN_TYPE", 2);
    EXPECT_EQ(GameManager::getStarCalculate(10), 0);
}

TEST_F(GameManagerTest, MusicAndSoundSwitches) {
    GameManager::setMusicOnOff(1);
    GameManager::setSoundOnOff(1);
    EXPECT_FALSE(GameManager::isMusicOnOff());
    EXPECT_FALSE(GameManager::isSoundOnOff());
    EXPECT_EQ(t.store.getInt("MusicOnOff"), 1);
    EXPECT_EQ(t.store.getInt("SoundOnOff"), 1);
    // Only sound is turned back on; music staying off shows that the two keys are independent.
    GameManager::setSoundOnOff(0);
    EXPECT_TRUE(GameManager::isSoundOnOff());
    EXPECT_FALSE(GameManager::isMusicOnOff());
}

TEST_F(GameManagerTest, FirstTimeRunIsWrittenOnce) {
    int writes = 0;
    // The comparison adds 1 for a write of this key and 0 for others. Counting is needed because a
    // repeated write of the same 1 would leave the stored value looking right.
    t.store.setObserver([&](const std::string& key, const StoredValue&) { writes += key == "FirstTimeRun"; });
    GameManager::setFirstTimeRun();
    GameManager::setFirstTimeRun();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(t.store.getInt("FirstTimeRun"), 1);
    EXPECT_FALSE(GameManager::isFirstTimeRun());
}

// Each of the drive's members, changed by its name in GameManager: the change lands in the
// journey's state, and starting a journey undoes it.
TEST_F(GameManagerTest, StartingAJourneyResetsEveryMemberOfTheDrive) {
    // The table is kept by hand: a member added to JourneyState goes unchecked until it has a row
    // here, with a value that differs from its default.
    struct Case {
        const char* member;
        void (*change)();
    } cases[] = {
        {"isGameOver", [] { GameManager::isGameOver = true; }},
        {"isGamePause", [] { GameManager::isGamePause = true; }},
        {"isTrainStop", [] { GameManager::isTrainStop = true; }},
        {"isGameCompleted", [] { GameManager::isGameCompleted = true; }},
        {"isFirstRightTurn", [] { GameManager::isFirstRightTurn = true; }},
        {"isSecondRightTurn", [] { GameManager::isSecondRightTurn = true; }},
        {"isThridRightTurn", [] { GameManager::isThridRightTurn = true; }},
        {"isFourthRightTurn", [] { GameManager::isFourthRightTurn = true; }},
        {"isFirstLeftTurn", [] { GameManager::isFirstLeftTurn = true; }},
        {"isSecondLeftTurn", [] { GameManager::isSecondLeftTurn = true; }},
        {"isThirdLeftTurn", [] { GameManager::isThirdLeftTurn = true; }},
        {"isFourthLeftTurn", [] { GameManager::isFourthLeftTurn = true; }},
        {"speed", [] { GameManager::speed = 42; }},
        {"speedLimit_Min", [] { GameManager::speedLimit_Min = 30; }},
        {"accuracy", [] { GameManager::accuracy = 93; }},
        {"Lvl_XP", [] { GameManager::Lvl_XP = 1000; }},
        {"failReason", [] { GameManager::failReason = "Train Crash"; }},
        {"msgDisplay", [] { GameManager::msgDisplay = "Signal Ahead"; }},
    };
    for (const Case& c : cases) {
        c.change();
        // Proves the change reached the journey before the reset is tested; otherwise a member
        // kept elsewhere would pass the check after startJourney unnoticed. Each round begins from
        // defaults, so a failure points to one member.
        EXPECT_FALSE(GameManager::journey() == JourneyState{}) << c.member << " is not the journey's";
        GameManager::startJourney();
        EXPECT_TRUE(GameManager::journey() == JourneyState{}) << c.member;
    }
    // All at once too, as a drive leaves them.
    for (const Case& c : cases) c.change();
    GameManager::startJourney();
    EXPECT_TRUE(GameManager::journey() == JourneyState{});
    EXPECT_EQ(GameManager::accuracy, 0);
    EXPECT_EQ(GameManager::msgDisplay, "");
}

// What was chosen before the journey and the last board's limit outlive its start; a fresh
// process's values bring them back too.
TEST_F(GameManagerTest, StartingAJourneyKeepsTheChoiceAndTheLimitTheResetDoesNot) {
    GameManager::init();
    const std::string url = GameManager::gameURL;
    GameManager::levelNo = 4;
    GameManager::fromStationName = "Rampur";
    GameManager::toStationName = "Sitapur";
    GameManager::totalTimeDisplay = "02:20";
    // Both 1 here and 120 below differ from the initial 50, so a kept value can't be mistaken for
    // a reset one.
    GameManager::totalStartion = 1;
    GameManager::speedLimit = 120;
    GameManager::speed = 60;

    GameManager::startJourney();
    EXPECT_EQ(GameManager::speed, 0);
    EXPECT_EQ(GameManager::levelNo, 4);
    EXPECT_EQ(GameManager::fromStationName, "Rampur");
    EXPECT_EQ(GameManager::toStationName, "Sitapur");
    EXPECT_EQ(GameManager::totalTimeDisplay, "02:20");
    EXPECT_EQ(GameManager::totalStartion, 1);
    EXPECT_EQ(GameManager::speedLimit, 120);
    EXPECT_EQ(GameManager::gameURL, url);

    // startJourney has already zeroed the speed, so it is set again to give the full reset
    // something to clear.
    GameManager::speed = 60;
    GameManager::resetToInitialValues();
    EXPECT_TRUE(GameManager::journey() == JourneyState{});
    EXPECT_EQ(GameManager::levelNo, 0);
    EXPECT_EQ(GameManager::fromStationName, "");
    EXPECT_EQ(GameManager::toStationName, "");
    EXPECT_EQ(GameManager::totalTimeDisplay, "");
    EXPECT_EQ(GameManager::totalStartion, 50);
    EXPECT_EQ(GameManager::speedLimit, 50);
    EXPECT_EQ(GameManager::gameURL, "");
}

// These strings are the names under which progress is stored, so altering a pattern would leave
// values saved under the old name unread. Where a bool is passed, true picks the India form and
// false the _PAK one; currentLvl marks both, with _IND and _PAK.
TEST(SaveKeysTest, KeyPatterns) {
    struct Case {
        std::string got, want;
    };
    for (const Case& c : std::vector<Case>{
             {SaveKeys::trainSpeed(3), "TRAIN_3_SPEED"},
             {SaveKeys::trainSpeedMax(1), "TRAIN_1_SPEED_MAX"},
             {SaveKeys::trainSpeedSlot(6), "TRAIN_6_SPEED_SLOT"},
             {SaveKeys::trainBrake(2), "TRAIN_2_BRAKE"},
             {SaveKeys::trainBrakeMax(2), "TRAIN_2_BRAKE_MAX"},
             {SaveKeys::trainBrakeSlot(2), "TRAIN_2_BRAKE_SLOT"},
             {SaveKeys::trainControl(4), "TRAIN_4_CONTROL"},
             {SaveKeys::trainControlMax(4), "TRAIN_4_CONTROL_MAX"},
             {SaveKeys::trainControlSlot(4), "TRAIN_4_CONTROL_SLOT"},
             {SaveKeys::trainAccuracySlot(5), "TRAIN_5_ACCURACY_SLOT"},
             {SaveKeys::trainBuy(5), "TRAIN_5_BUY"},
             {SaveKeys::lvlCompleted(1), "1_Lvl_Completed"},
             {SaveKeys::lvlCompleted(0), "0_Lvl_Completed"},
             {SaveKeys::levelStars(true, 11), "levelNo11totalStar"},
             {SaveKeys::levelStars(false, 0), "levelNo_PAK0totalStar"},
             {SaveKeys::lvlNeedStar(12), "LVL_12_NeedStar"},
             {SaveKeys::levelFreeEntry(true, 4), "LEVEL_4_FREE_ENTRY"},
             {SaveKeys::levelFreeEntry(false, 4), "LEVEL_PAK_4_FREE_ENTRY"},
             {SaveKeys::levelAnimation(9), "LEVEL_9_ANIMATION"},
             {SaveKeys::unlockedLevel(true), "UnlockedLevel"},
             {SaveKeys::unlockedLevel(false), "UnlockedLevel_PAK"},
             {SaveKeys::currentLvl(true), "CURRENT_LVL_IND"},
             {SaveKeys::currentLvl(false), "CURRENT_LVL_PAK"},
         })
        EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace ml
