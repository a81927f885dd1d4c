/*
 * Checks the garage and the home menu's panels without the real home scene: a small scene is built
 * by hand, and Engine_UPGRADE and Country_change are wired to bare panels, labels and buttons. The
 * tests call the button handlers directly or queue the back key, then read the result from the
 * store, the labels and the panels' active flags. Values that start-up reacts to, such as the
 * train type, must be stored before the garage is built. XP changed later needs a frame before the
 * labels are read. TRAIN_INDEX and GameManager::levelNo are static and carry over from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/Country_change.h"
#include "menus/Engine_UPGRADE.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// The garage behaviour with every panel, label and button it refers to.
struct Garage {
    // Plain pointers to objects the scene holds, so they are good only while that scene is loaded.
    // obj() also finds inactive objects, which the checks on hidden panels rely on.
    Engine_UPGRADE* eu = nullptr;
    Country_change* cc = nullptr;
    Scene* scene = nullptr;
    GameObject* obj(const std::string& name) const { return scene->findAny(name); }
};

// The references are filled in while the scene is being built, before the closing frame, because
// start-up already uses them: right after this call the first test finds panels switched and
// labels filled.
Garage buildGarage(test::TestRuntime& t) {
    Garage g;
    t.scene("HomeScene", [&](Scene& s) {
        g.scene = &s;
        GameObject& root = s.create("GarageScripts");
        auto& e = root.addComponent<Engine_UPGRADE>();
        g.eu = &e;
        // Creates a panel in the wanted state and stores it in the given field, so the field and
        // the object name used by obj() lead to the same object.
        auto panel = [&](Ref<GameObject>& field, const char* name, bool active) {
            GameObject& p = s.create(name);
            p.setActive(active);
            field = &p;
        };
        panel(e.home, "home", true);
        // Hidden here even for a first start; with no train type stored, the start-up code itself
        // hides home and opens this panel.
        panel(e.trainSelect, "trainSelect", false);
        panel(e.trainUpgrade, "trainUpgrade", false);
        panel(e.upgradeObj, "upgradeObj", false);
        panel(e.levelSelection, "levelSelection", false);
        panel(e.puchaseTrain, "puchaseTrain", false);
        // Two fields refer to one panel here, and likewise for levelEntry and notEnough below, so
        // a handler may use either field and the tests still need to look at just one object.
        e.Buy_Canvas = e.puchaseTrain;
        panel(e.levelEntry, "levelEntry", false);
        e.LVL_Require_XP_Canvas = e.levelEntry;
        panel(e.notEnough, "notEnough", false);
        e.NotEnoughXp_Panel = e.notEnough;
        panel(e.rateUs, "rateUs", false);
        panel(e.moreGames, "moreGames", false);
        panel(e.setting, "setting", false);
        panel(e.exitPanel, "exitPanel", false);
        panel(e.Train_Lock_Obj, "Train_Lock_Obj", true);
        auto label = [&](const char* name) { return Ref<Label>(&s.create(name).addComponent<Label>()); };
        auto button = [&](const char* name) { return Ref<Button>(&s.create(name).addComponent<Button>()); };
        e.XP_TXT = label("XP_TXT");
        // The order is speed, brake, control. The upgrade test indexes these labels with the
        // position in its own table, so both must keep the same order.
        e.BUY_TXT_Value = {label("BUY_TXT_Value0"), label("BUY_TXT_Value1"), label("BUY_TXT_Value2")};
        e.RangeSpeed = label("RangeSpeed");
        e.RangeBrake = label("RangeBrake");
        e.RangeCont = label("RangeCont");
        e.remSpeed = label("remSpeed");
        e.rembrake = label("rembrake");
        e.remControl = label("remControl");
        e.CurrentSpeed = label("CurrentSpeed");
        e.CurrentBrake = label("CurrentBrake");
        e.CurrentCont = label("CurrentCont");
        e.Train_Buy_TXT = label("Train_Buy_TXT");
        e.Upgrade_BT = {button("Upgrade_BT0"), button("Upgrade_BT1"), button("Upgrade_BT2")};
        e.Next_BT = button("Next_BT");
        e.Upgrade = button("Upgrade");
        e.Info = button("Info");
        e.E_Next_BT = button("E_Next_BT");
        e.E_Prev_BT = button("E_Prev_BT");
        e.FreeXP_BT = button("FreeXP_BT");
        e.Train_Engine = &s.create("Train_Engine").addComponent<Image>();
        // Trains count from 1 and this list from 0: train 2 shows entry 1, "train_2".
        e.Train_Engine_IMG = {"train_1", "train_2", "train_3", "train_4", "train_5", "train_6"};
        for (int i = 0; i < 2; ++i) e.Selection_Title.push_back(&s.create("Selection_Title" + std::to_string(i)));
        g.cc = &root.addComponent<Country_change>();
        // One picture, so the two sprite lists below hold one entry each, the Indian and the
        // Pakistani version of the same image.
        g.cc->imgs = {&s.create("flag").addComponent<Image>()};
        g.cc->ind = {"flag_india"};
        g.cc->pak = {"flag_pakistan"};
        g.cc->indTickMark = &s.create("indTickMark");
        g.cc->pakTickMark = &s.create("pakTickMark");
    });
    t.frames(1);
    return g;
}

// Reads the balance from the store, not from XP_TXT, so it is current without running a frame.
int xp(test::TestRuntime& t) { return t.store.getInt(SaveKeys::kTotalXp); }

TEST(Garage, FirstStartSeedsOnceAndShowsTheCountryChoice) {
    test::TestRuntime t;
    Garage g = buildGarage(t);
    EXPECT_EQ(t.store.getInt(SaveKeys::kFirstTimeValues), 100);
    EXPECT_EQ(xp(t), 500);
    EXPECT_EQ(Engine_UPGRADE::TRAIN_INDEX, 1);
    EXPECT_FALSE(g.obj("home")->activeSelf());
    EXPECT_TRUE(g.obj("trainSelect")->activeSelf());
    EXPECT_EQ(g.eu->RangeSpeed->text(), "70/120");
    EXPECT_EQ(g.eu->RangeCont->text(), "4/8 per sec");
    EXPECT_EQ(g.eu->remSpeed->text(), "4 UPGRADE\nREMAINING");
    // 680 = 215 x 2 + 250: the speed counter is seeded at 2 of 6, which also gives the four
    // remaining upgrades above.
    EXPECT_EQ(g.eu->BUY_TXT_Value[0]->text(), "680");
    EXPECT_FALSE(g.obj("Train_Lock_Obj")->activeSelf());

    // 77 differs from the seeded 500, so a second seeding would show. The train type stored next
    // makes the second start open home instead of the country choice.
    t.store.setInt(SaveKeys::kTotalXp, 77);
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage again = buildGarage(t);
    EXPECT_EQ(xp(t), 77) << "no second seeding";
    EXPECT_TRUE(again.obj("home")->activeSelf());
}

// One upgrade track as data: the handler to press, the functions that give the store keys for a
// train number, and the two numbers of the price formula. This lets one loop drive speed, brake
// and control alike.
struct Track {
    const char* name;
    void (Engine_UPGRADE::*press)();
    std::string (*cur)(int);
    std::string (*max)(int);
    std::string (*slot)(int);
    float factor, base;
};

// Every track of every train, from its seeded values to full: each price is
// factor x counter + base, each step (max - current) / (6 - counter), and the
// track ends exactly at its maximum.
TEST(Garage, EveryTrackOfEveryTrainUpgradesToExactlyItsMaximum) {
    const Track tracks[] = {
        {"speed", &Engine_UPGRADE::BT_Upgrade_Speed, SaveKeys::trainSpeed, SaveKeys::trainSpeedMax,
         SaveKeys::trainSpeedSlot, 215, 250},
        {"brake", &Engine_UPGRADE::BT_Upgrade_Brake, SaveKeys::trainBrake, SaveKeys::trainBrakeMax,
         SaveKeys::trainBrakeSlot, 287, 230},
        {"control", &Engine_UPGRADE::BT_Upgrade_Control, SaveKeys::trainControl, SaveKeys::trainControlMax,
         SaveKeys::trainControlSlot, 250, 220},
    };
    for (int n = 1; n <= 6; ++n) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Track& tr = tracks[k];
            // A new runtime for each track, so that it starts from freshly seeded values and an
            // empty transaction list.
            test::TestRuntime t;
            // Trains 1 to 3 belong to type 1, trains 4 to 6 to type 2.
            t.store.setInt(SaveKeys::kTrainType, n <= 3 ? 1 : 2);
            Garage g = buildGarage(t);
            // Ownership and selection are set after the garage has started, when the first-run
            // seeding is over and can no longer replace them.
            t.store.setInt(SaveKeys::trainBuy(n), 1);
            Engine_UPGRADE::TRAIN_INDEX = n;
            const int max = t.store.getInt(tr.max(n));
            int upgrades = 0;
            while (t.store.getFloat(tr.slot(n)) < 6) {
                // Refilled before each press so that the price never blocks the upgrade and the
                // balance afterwards is simply 100000 - price. The frame that follows brings the
                // price label up to date.
                t.store.setInt(SaveKeys::kTotalXp, 100000);
                t.frames(1);
                const float counter = t.store.getFloat(tr.slot(n));
                const int price = static_cast<int>(tr.factor * counter + tr.base);
                const int current = t.store.getInt(tr.cur(n));
                // The integer division drops remainders, but at counter 5 the divisor is 1, so the
                // last step takes whatever is left and lands on the maximum. Counter, price and
                // current must be read before the press, which changes the stored values.
                const int step = (max - current) / static_cast<int>(6 - counter);
                EXPECT_EQ(g.eu->BUY_TXT_Value[k]->text(), std::to_string(price)) << tr.name << " of " << n;
                (g.eu->*tr.press)();
                EXPECT_EQ(xp(t), 100000 - price) << tr.name << " of " << n;
                EXPECT_EQ(t.store.getInt(tr.cur(n)), current + step) << tr.name << " of " << n;
                EXPECT_FLOAT_EQ(t.store.getFloat(tr.slot(n)), counter + 1);
                // Ends the test if the counter fails to reach 6; otherwise the loop would run for
                // ever.
                ASSERT_LT(++upgrades, 7);
            }
            EXPECT_EQ(t.store.getInt(tr.cur(n)), max) << tr.name << " of " << n;
            // With plenty of XP, an unchanged balance and a closed dialog can come only from the
            // track being full, not from a lack of money.
            t.store.setInt(SaveKeys::kTotalXp, 100000);
            t.frames(1);
            EXPECT_EQ(g.eu->BUY_TXT_Value[k]->text(), "") << "full: no price";
            (g.eu->*tr.press)();
            EXPECT_EQ(xp(t), 100000) << "a full track ignores its button";
            EXPECT_FALSE(g.obj("notEnough")->activeSelf());
        }
    }
}

// Speed goes from 70 to 120 with the counter at 2: 50 / 4 = 12 gives 82, 38 / 3 = 12 gives 94, 26
// / 2 = 13 gives 107, and 13 / 1 = 13 gives 120. The prices rise by 215 from 680.
TEST(Garage, WorkedExampleOfTrainOneSpeed) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage g = buildGarage(t);
    const int prices[] = {680, 895, 1110, 1325};
    const int speeds[] = {82, 94, 107, 120};
    // The label after a press announces the following step, so the list runs one ahead of the
    // speeds: at 82 it shows the 12 that leads to 94, and at 120 it is empty.
    const char* next[] = {"+12", "+13", "+13", ""};
    for (int i = 0; i < 4; ++i) {
        t.store.setInt(SaveKeys::kTotalXp, prices[i]);  // exactly enough
        t.frames(1);
        // Recording is on for the press alone, so the XP written by the test and the writes of the
        // frame stay out of the comparison.
        t.store.transactions.clear();
        t.store.recordTransactions = true;
        g.eu->BT_Upgrade_Speed();
        t.store.recordTransactions = false;
        EXPECT_EQ(t.store.transactions,
                  (std::vector<std::vector<std::string>>{{"TOTAL_XP", "TRAIN_1_SPEED", "TRAIN_1_SPEED_SLOT"}}))
            << "an upgrade lands whole or not at all";
        EXPECT_EQ(xp(t), 0);
        EXPECT_EQ(t.store.getInt(SaveKeys::trainSpeed(1)), speeds[i]);
        // Read without a frame in between: the handler itself must refresh this label.
        EXPECT_EQ(g.eu->CurrentSpeed->text(), next[i]);
    }
    t.frames(1);
    EXPECT_EQ(g.eu->RangeSpeed->text(), "120/120");
    EXPECT_FALSE(g.eu->remSpeed->gameObject().activeSelf());
}

TEST(Garage, TooLittleXpForAnUpgradeOpensTheDialogOverTheUpgradeScreen) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage g = buildGarage(t);
    g.obj("upgradeObj")->setActive(true);
    // One XP short of the 680 that the first speed upgrade costs.
    t.store.setInt(SaveKeys::kTotalXp, 679);
    t.frames(1);
    g.eu->BT_Upgrade_Speed();
    EXPECT_EQ(xp(t), 679);
    EXPECT_FALSE(g.obj("upgradeObj")->activeSelf());
    EXPECT_TRUE(g.obj("notEnough")->activeSelf());
    // Closing the dialog brings back the panel it had hidden, here upgradeObj, which the test
    // opened by hand.
    g.eu->BT_notEnough_YesNo();
    EXPECT_TRUE(g.obj("upgradeObj")->activeSelf());
    EXPECT_FALSE(g.obj("notEnough")->activeSelf());
}

TEST(Garage, BuyingATrainWithExactlyItsPrice) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage g = buildGarage(t);
    g.obj("trainUpgrade")->setActive(true);
    // The arrow stores the new selection at once, while the price, lock and picture are read after
    // a frame.
    g.eu->BT_NEXT();
    EXPECT_EQ(t.store.getInt(SaveKeys::kSelectedTrain), 2);
    t.store.setInt(SaveKeys::kTotalXp, 2000);
    t.frames(1);
    EXPECT_EQ(g.eu->Train_Buy_TXT->text(), "2000");
    EXPECT_TRUE(g.obj("Train_Lock_Obj")->activeSelf());
    EXPECT_FALSE(g.eu->Next_BT->interactable);
    EXPECT_EQ(g.eu->Train_Engine->sprite, "train_2");
    // Buying takes two steps: this handler merely swaps the panel for the confirmation, and the
    // Claim handler below takes the XP and marks the train as owned.
    g.eu->BT_Train_Buy();
    EXPECT_TRUE(g.obj("puchaseTrain")->activeSelf());
    EXPECT_FALSE(g.obj("trainUpgrade")->activeSelf());
    t.store.recordTransactions = true;
    g.eu->BT_Train_Buy_Claim();
    EXPECT_EQ(xp(t), 0);
    EXPECT_EQ(t.store.getInt(SaveKeys::trainBuy(2)), 1);
    EXPECT_EQ(t.store.transactions, (std::vector<std::vector<std::string>>{{"TOTAL_XP", "TRAIN_2_BUY"}}))
        << "the price and the train land together";
    EXPECT_FALSE(g.obj("puchaseTrain")->activeSelf());
    EXPECT_TRUE(g.obj("trainUpgrade")->activeSelf());
    t.frames(1);
    EXPECT_FALSE(g.obj("Train_Lock_Obj")->activeSelf());
    EXPECT_TRUE(g.eu->Next_BT->interactable);
    g.eu->BT_Train_Buy_Claim();
    EXPECT_EQ(xp(t), 0) << "a second confirmation does nothing";
    // The buy button of an owned train opens the not-enough dialog.
    g.eu->BT_Train_Buy();
    EXPECT_TRUE(g.obj("notEnough")->activeSelf());
    EXPECT_FALSE(g.obj("trainUpgrade")->activeSelf());
    // lastPanel holds the panel the dialog hid, which is the one to show again when the dialog
    // closes.
    EXPECT_EQ(g.eu->lastPanel.get(), g.obj("trainUpgrade"));
}

TEST(Garage, ArrowLimitsByCountry) {
    // Type 1 moves within trains 1 to 3; type 2 and the unset value 0 both move within 4 to 6.
    const struct {
        int type;
        int start;
        int upper, lower;
    } rows[] = {{1, 1, 3, 1}, {2, 4, 6, 4}, {0, 4, 6, 4}};
    for (const auto& r : rows) {
        test::TestRuntime t;
        Garage g = buildGarage(t);
        // Written after the build, so the arrows must read the type when pressed and cannot rely
        // on what start-up saw.
        t.store.setInt(SaveKeys::kTrainType, r.type);
        Engine_UPGRADE::TRAIN_INDEX = r.start;
        // Two presses reach the end of a range of three; the other three must change nothing. The
        // way back below works the same.
        for (int i = 0; i < 5; ++i) g.eu->BT_NEXT();
        EXPECT_EQ(Engine_UPGRADE::TRAIN_INDEX, r.upper) << r.type;
        EXPECT_FALSE(g.eu->E_Next_BT->interactable);
        EXPECT_TRUE(g.eu->E_Prev_BT->interactable);
        for (int i = 0; i < 5; ++i) g.eu->BT_PREV();
        EXPECT_EQ(Engine_UPGRADE::TRAIN_INDEX, r.lower) << r.type;
        EXPECT_EQ(t.store.getInt(SaveKeys::kSelectedTrain), r.lower);
        EXPECT_TRUE(g.eu->E_Next_BT->interactable);
        EXPECT_FALSE(g.eu->E_Prev_BT->interactable);
    }
}

TEST(Garage, EntryFeeIsPaidOncePerJourneyAndCountry) {
    test::TestRuntime t;
    t->scenes().add("Loading", [](Scene& s) { s.create("loading"); });
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage g = buildGarage(t);
    g.obj("levelSelection")->setActive(true);
    GameManager::levelNo = 2;
    // The fee is 100: 99 opens the dialog, while exactly 100 opens the entry panel and leaves 0
    // after the claim.
    t.store.setInt(SaveKeys::kTotalXp, 99);
    g.eu->BT_LVL_Require_XP();
    EXPECT_TRUE(g.obj("notEnough")->activeSelf());
    EXPECT_EQ(g.eu->lastPanel.get(), g.obj("levelSelection"));
    g.eu->BT_notEnough_YesNo();
    t.store.setInt(SaveKeys::kTotalXp, 100);
    g.eu->BT_LVL_Require_XP();
    EXPECT_TRUE(g.obj("levelEntry")->activeSelf());
    EXPECT_FALSE(g.obj("levelSelection")->activeSelf());
    g.eu->BT_LVL_Require_XP_Claim();
    EXPECT_EQ(xp(t), 0);
    // The first argument is the country, true for the type 1 used here. The paid entry is stored
    // for that country and journey 2, and the other country's key stays at 0.
    EXPECT_EQ(t.store.getInt(SaveKeys::levelFreeEntry(true, 2)), 1);
    EXPECT_EQ(t.store.getInt(SaveKeys::levelFreeEntry(false, 2)), 0) << "per country";
    g.eu->BT_LVL_Require_XP_Claim();
    EXPECT_EQ(xp(t), 0) << "nothing to pay with";
    // The balance is 0 now, yet the stored entry lets the journey start with no dialog. The frames
    // give the scene change time to happen.
    g.eu->BT_LVL_Require_XP();
    t.frames(2);
    EXPECT_EQ(t->scenes().activeName(), "Loading");
    // levelNo is static, so it is put back to keep journey 2 out of the tests that follow.
    GameManager::levelNo = 0;
}

TEST(HomeMenu, BackKeyTable) {
    // Each row: the one panel showing, what shows after one press of the back key. The key is
    // held for four frames, as a finger holds it for a tenth of a second: one press, one rule.
    const struct {
        const char* showing;
        const char* shows;
    } rows[] = {
        {"home", "exitPanel"},          {"exitPanel", "home"},          {"setting", "home"},
        {"moreGames", "home"},          {"rateUs", "home"},             {"trainUpgrade", "home"},
        {"upgradeObj", "trainUpgrade"}, {"levelSelection", "trainUpgrade"}, {"puchaseTrain", "trainUpgrade"},
        {"levelEntry", "levelSelection"},
    };
    // notEnough and trainSelect have no row above, since the first returns to a remembered panel
    // and the second ignores the key; both have their own tests below. They are listed to check
    // that they stay hidden.
    const char* panels[] = {"home", "exitPanel", "setting", "moreGames", "rateUs", "trainUpgrade",
                            "upgradeObj", "levelSelection", "puchaseTrain", "levelEntry", "notEnough", "trainSelect"};
    for (const auto& r : rows) {
        test::TestRuntime t;
        t.store.setInt(SaveKeys::kTrainType, 1);
        Garage g = buildGarage(t);
        // Sets the whole list, so exactly one panel shows, whatever start-up had opened.
        for (const char* p : panels) g.obj(p)->setActive(std::string(p) == r.showing);
        t->input().queueKey(Key::Back, true);
        // One key-down held over several frames. If the rules ran again in each frame, upgradeObj
        // would go on through trainUpgrade to home and then to exitPanel.
        t.frames(4);
        for (const char* p : panels)
            EXPECT_EQ(g.obj(p)->activeSelf(), std::string(p) == r.shows) << "back from " << r.showing << ": " << p;
        t->input().queueKey(Key::Back, false);
        t.frames(1);
        for (const char* p : panels) EXPECT_EQ(g.obj(p)->activeSelf(), std::string(p) == r.shows) << "released: " << p;
    }
}

TEST(HomeMenu, BackFromNotEnoughRestoresThePanelItHid) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage g = buildGarage(t);
    // The stored train type makes the garage start on home; it is hidden so that levelSelection is
    // the one panel showing, as it would be in use.
    g.obj("home")->setActive(false);
    g.obj("levelSelection")->setActive(true);
    t.store.setInt(SaveKeys::kTotalXp, 0);
    g.eu->BT_LVL_Require_XP();
    ASSERT_TRUE(g.obj("notEnough")->activeSelf());
    t->input().queueKey(Key::Back, true);
    t.frames(1);
    EXPECT_TRUE(g.obj("levelSelection")->activeSelf());
    EXPECT_FALSE(g.obj("notEnough")->activeSelf());
}

// With no country stored there is no panel to go back to, so the choice must stay open, and the
// key must not reach the rule that leads from home to the exit dialog.
TEST(HomeMenu, BackWithOnlyTheCountryChoiceShowingDoesNothing) {
    test::TestRuntime t;
    Garage g = buildGarage(t);  // fresh install: country choice
    t->input().queueKey(Key::Back, true);
    t.frames(3);
    EXPECT_TRUE(g.obj("trainSelect")->activeSelf());
    EXPECT_FALSE(g.obj("home")->activeSelf());
    EXPECT_FALSE(g.obj("exitPanel")->activeSelf());
}

// Train 4 is the first of the Pakistani range, hence the next arrow is on and the previous one
// off. No frame runs after the press, so the titles, flag and tick mark must change within the
// handler itself.
TEST(HomeMenu, ChoosingPakistanSelectsTrainFourAndSwapsThePictures) {
    test::TestRuntime t;
    Garage g = buildGarage(t);
    g.eu->BT_PakistaniTrain();
    EXPECT_EQ(t.store.getInt(SaveKeys::kTrainType), 2);
    EXPECT_EQ(t.store.getInt(SaveKeys::kSelectedTrain), 4);
    EXPECT_EQ(Engine_UPGRADE::TRAIN_INDEX, 4);
    EXPECT_FALSE(g.obj("Selection_Title0")->activeSelf());
    EXPECT_TRUE(g.obj("Selection_Title1")->activeSelf());
    EXPECT_EQ(g.cc->imgs[0]->sprite, "flag_pakistan");
    EXPECT_TRUE(g.obj("pakTickMark")->activeSelf());
    EXPECT_FALSE(g.obj("indTickMark")->activeSelf());
    EXPECT_TRUE(g.eu->E_Next_BT->interactable);
    EXPECT_FALSE(g.eu->E_Prev_BT->interactable);
    // Changing back selects train 1, the start of the other range.
    g.eu->BT_IndianTrain();
    EXPECT_EQ(t.store.getInt(SaveKeys::kSelectedTrain), 1);
    EXPECT_EQ(g.cc->imgs[0]->sprite, "flag_india");
}

TEST(HomeMenu, SettingsPanelClosesAfterItsAnimation) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage g = buildGarage(t);
    GameObject& canvas = *g.obj("setting");
    canvas.setActive(true);
    // The same object as the setting panel. buildGarage leaves these animation fields unset, so a
    // test of the open and close handlers has to fill them first.
    g.eu->Setting_Canvas = &canvas;
    g.eu->Setting_Ani = &canvas.addComponent<Animation>();
    g.eu->Setting_Ani->clips = {"ScaleIn_Ani", "ScaleOut_Ani"};
    g.eu->BT_Setting_OUT_Animation();
    EXPECT_TRUE(g.eu->Setting_Ani->isPlaying("ScaleOut_Ani"));
    // The two waits bracket the moment of closing: the panel must still be there after 0.3 s,
    // while the clip runs, and be gone after 0.5 s in total.
    t.seconds(0.3);
    EXPECT_TRUE(canvas.activeSelf());
    t.seconds(0.2);
    EXPECT_FALSE(canvas.activeSelf());
}

// Opening again has to cancel the pending close, including when CLOSE was tapped twice; a close
// left over from either tap would hide the panel during the last second.
TEST(HomeMenu, SettingsOpenedAgainDuringTheCloseAnimationStayOpen) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage g = buildGarage(t);
    GameObject& canvas = *g.obj("setting");
    canvas.setActive(true);
    g.eu->Setting_Canvas = &canvas;
    g.eu->Setting_Ani = &canvas.addComponent<Animation>();
    g.eu->Setting_Ani->clips = {"ScaleIn_Ani", "ScaleOut_Ani"};
    g.eu->BT_Setting_OUT_Animation();
    g.eu->BT_Setting_OUT_Animation();  // a second tap on CLOSE before the panel went
    t.seconds(0.2);
    // At 0.2 s the panel is still visible, as the test above shows, so this falls in the middle of
    // closing.
    g.eu->BT_Setting_IN_Animation();
    t.seconds(1.0);
    EXPECT_TRUE(canvas.activeSelf());
}

TEST(HomeMenu, ExitDialog) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    Garage g = buildGarage(t);
    g.obj("home")->setActive(false);
    g.obj("exitPanel")->setActive(true);
    g.eu->BT_Exit_no_click();
    EXPECT_TRUE(g.obj("home")->activeSelf());
    EXPECT_FALSE(g.obj("exitPanel")->activeSelf());
    // The test device just records the request to quit, so both answers can be checked in one run.
    EXPECT_FALSE(t.device.quitCalled);
    g.eu->BT_Exit_yes_click();
    EXPECT_TRUE(t.device.quitCalled);
}

}  // namespace
}  // namespace ml
