/*
 * Tests the level map, its star pictures and the completion dialog as single components on small
 * hand-built scenes, without the full home scene. The store is filled first, then the scene is
 * built and the component's method called or its panel activated, and the results are read from
 * objects and store. For the map, Check_STAR_VALUE works out locks, stars and the current journey,
 * while Unlock_Animation sets the scroll targets that later frames slide the strip towards. Stored
 * progress is kept per country, so the country must be in the store before the component reads it.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/Complete_Dialog.h"
#include "menus/EarnStarScript.h"
#include "menus/Level_Manager.h"
#include "platform/ui/Image.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// A level map of twelve buttons on a strip, as the home scene lays it out.
struct Map {
    // Both pointers refer to objects owned by the scene, so they are good only while the test's
    // runtime keeps that scene.
    Level_Manager* lm = nullptr;
    GameObject* panel = nullptr;
};

Map buildMap(test::TestRuntime& t, bool active = true) {
    Map m;
    t.scene("HomeScene", [&](Scene& s) {
        m.panel = &s.create("levelSelection");
        m.panel->setActive(active);
        m.lm = &m.panel->addComponent<Level_Manager>();
        GameObject& strip = s.create("Level_Panel", m.panel);
        m.lm->Level_Panel = &strip.addComponent<RectTransform>();
        // One entry goes into each list per pass, so index i means the same journey in all of
        // them. The component relies on that order.
        for (int i = 0; i < 12; ++i) {
            std::string n = std::to_string(i);
            GameObject& b = s.create("LVL_BTN" + n, &strip);
            b.addComponent<Image>();
            m.lm->LVL_BTN.push_back(&b.addComponent<Button>());
            m.lm->Lock_Obj.push_back(&s.create("Lock_Obj" + n, &b));
            GameObject& sel = s.create("SelectedLvl_Obj" + n, &b);
            // The selection markers start hidden, so one that shows later was switched on by the
            // component.
            sel.setActive(false);
            m.lm->SelectedLvl_Obj.push_back(&sel);
            m.lm->NeedStar_TXT.push_back(&s.create("NeedStar_TXT" + n, &b).addComponent<Label>());
            m.lm->starLevel.push_back(&s.create("starLevel" + n, &b));
        }
        // Index 0 belongs to India and index 1 to Pakistan.
        for (int i = 0; i < 2; ++i) {
            m.lm->Total_Star_TXT.push_back(&s.create("Total_Star_TXT" + std::to_string(i), m.panel).addComponent<Label>());
            m.lm->Selection_Title.push_back(&s.create("Selection_Title" + std::to_string(i), m.panel));
        }
    });
    return m;
}

TEST(LevelMap, FreshCountryShowsOnlyTheFirstJourneyOpenAndTheThresholds) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    Map m = buildMap(t);
    // Called directly, so the result does not depend on when the component would refresh by
    // itself.
    m.lm->Check_STAR_VALUE();
    t.frames(1);
    for (int i = 0; i < 12; ++i) {
        auto idx = static_cast<std::size_t>(i);
        EXPECT_EQ(m.lm->Lock_Obj[idx]->activeSelf(), i > 0) << i;
        EXPECT_EQ(m.lm->LVL_BTN[idx]->interactable, i == 0) << i;
        // The refresh also copies the star thresholds into the store, where the labels' numbers
        // can be compared with them.
        EXPECT_EQ(t.store.getInt(SaveKeys::lvlNeedStar(i)), Level_Manager::kNeedStar[i]);
        EXPECT_EQ(m.lm->NeedStar_TXT[idx]->text(), std::to_string(Level_Manager::kNeedStar[i]));
    }
    // A locked button is dimmed to 0.8 as well as made unpressable.
    EXPECT_EQ(m.lm->LVL_BTN[1]->gameObject().getComponent<Image>()->color.r, 0.8f);
    // The total is out of 36: twelve journeys with three stars each.
    EXPECT_EQ(m.lm->Total_Star_TXT[0]->text(), "0/36");
    EXPECT_TRUE(m.lm->Selection_Title[0]->activeSelf());
    EXPECT_FALSE(m.lm->Selection_Title[1]->activeSelf());
}

TEST(LevelMap, UnlocksFollowCompletionsWhateverTheStarsAndPerCountry) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    t.store.setInt(SaveKeys::lvlCompleted(1), 5);
    t.store.setInt(SaveKeys::lvlCompleted(2), 30);  // beyond the map: capped at the last button
    // India has 3 + 2 = 5 stars and Pakistan 1. The total must follow the country and must not
    // decide the unlocks, which come from the completions.
    t.store.setInt(SaveKeys::levelStars(true, 0), 3);
    t.store.setInt(SaveKeys::levelStars(true, 11), 2);
    t.store.setInt(SaveKeys::levelStars(false, 4), 1);
    t.store.setInt(SaveKeys::kCurrentLvlInd, 3);
    t.store.setInt(SaveKeys::kCurrentLvlPak, 7);
    Map m = buildMap(t);
    std::vector<int> unlockWrites;
    // The observer goes in after the setup writes, so it sees only what the refresh stores.
    t.store.setObserver([&](const std::string& key, const StoredValue& v) {
        if (key == SaveKeys::kUnlockedLevel) unlockWrites.push_back(v.i);
    });
    t.store.recordTransactions = true;
    m.lm->Check_STAR_VALUE();
    EXPECT_EQ(unlockWrites, std::vector<int>{5}) << "only the final unlock is written, never a lower one on the way";
    EXPECT_EQ(t.store.transactions.size(), 1u) << "the refresh reaches the file as one transaction";
    EXPECT_EQ(t.store.getInt(SaveKeys::kUnlockedLevel), 5);
    EXPECT_EQ(t.store.getInt(SaveKeys::kAllLvlStar), 5);
    EXPECT_EQ(GameManager::levelNo, 3);
    // Five completed journeys (0 to 4) open the next one, index 5; index 6 stays locked.
    EXPECT_FALSE(m.lm->Lock_Obj[5]->activeSelf());
    EXPECT_TRUE(m.lm->Lock_Obj[6]->activeSelf());

    // Switching the country on the same map shows that the refresh replaces the old state:
    // kAllLvlStar is one key for both countries and drops from 5 to 1.
    t.store.setInt(SaveKeys::kTrainType, 2);
    m.lm->Check_STAR_VALUE();
    // Thirty completions would point past the twelve buttons, so the stored unlock is capped at
    // index 11.
    EXPECT_EQ(t.store.getInt(SaveKeys::kUnlockedLevelPak), 11);
    EXPECT_EQ(t.store.getInt(SaveKeys::kAllLvlStar), 1);
    EXPECT_EQ(GameManager::levelNo, 7);
    EXPECT_FALSE(m.lm->Selection_Title[0]->activeSelf());
    EXPECT_TRUE(m.lm->Selection_Title[1]->activeSelf());
    EXPECT_FALSE(m.lm->Lock_Obj[11]->activeSelf());
}

TEST(LevelMap, ScrollTargetsByCurrentJourney) {
    // The left target is -400 * (level - 1), held between -3600 and 0, and the right target is
    // -3600 minus the left. Level 6 gives -2000 and -1600. Levels 0 and 1 share the left end, 10
    // and 11 the right end, and stored values off the map, such as 12 and -4, fall back to the
    // nearer end.
    const struct {
        int level;
        float left, rht;
    } rows[] = {{0, 0, -3600},     {1, 0, -3600},     {2, -400, -3200},  {3, -800, -2800}, {4, -1200, -2400},
                {5, -1600, -2000}, {6, -2000, -1600}, {7, -2400, -1200}, {8, -2800, -800}, {9, -3200, -400},
                {10, -3600, 0},    {11, -3600, 0},    {12, -3600, 0},    {-4, 0, -3600}};
    for (const auto& r : rows) {
        test::TestRuntime t;
        t.store.setInt(SaveKeys::kTrainType, 1);
        t.store.setInt(SaveKeys::lvlCompleted(1), 11);
        t.store.setInt(SaveKeys::kCurrentLvlInd, r.level);
        Map m = buildMap(t);
        m.lm->Unlock_Animation();
        EXPECT_FLOAT_EQ(m.lm->lft_riht, r.left) << r.level;
        EXPECT_FLOAT_EQ(m.lm->rht_riht, r.rht) << r.level;
        // isnextpress is up while the strip has a slide to do; the next test waits for it to drop.
        EXPECT_TRUE(m.lm->isnextpress);
    }
}

TEST(LevelMap, StripSlidesAndStopsWithinTenUnitsWithoutSnapping) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    t.store.setInt(SaveKeys::lvlCompleted(1), 11);
    t.store.setInt(SaveKeys::kCurrentLvlInd, 6);
    Map m = buildMap(t);
    t.frames(1);
    m.lm->Unlock_Animation();
    int frames = 0;
    // The limit of 600 frames ends the loop if the strip never arrives, and the ASSERT after it
    // then fails.
    while (m.lm->isnextpress && frames < 600) {
        t.frames(1);
        ++frames;
    }
    ASSERT_FALSE(m.lm->isnextpress);
    float left = m.lm->Level_Panel->offsetMin().x;
    EXPECT_GT(left, -2010.0f);
    EXPECT_LT(left, -1990.0f);
    EXPECT_NE(left, -2000.0f) << "the strip stops where it is, it does not snap";
    // The right edge's offset has the opposite sign to rht_riht: a target of -1600 shows here as
    // +1600.
    EXPECT_NEAR(m.lm->Level_Panel->offsetMax().x, 1600.0f, 20.0f);
    EXPECT_EQ(m.lm->Level_Panel->offsetMin().y, 0.0f);
    EXPECT_TRUE(m.lm->SelectedLvl_Obj[6]->activeSelf());
    EXPECT_FALSE(m.lm->SelectedLvl_Obj[0]->activeSelf());
    t.frames(5);
    // Five more frames must leave the strip exactly where it stopped.
    EXPECT_EQ(m.lm->Level_Panel->offsetMin().x, left);
}

TEST(LevelMap, StoredCurrentJourneyBeyondTheMapStaysOnTheLastJourney) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    t.store.setInt(SaveKeys::lvlCompleted(1), 12);
    t.store.setInt(SaveKeys::kCurrentLvlInd, 12);  // "nextBtn" after the last journey
    Map m = buildMap(t);
    m.lm->Unlock_Animation();
    t.frames(2);
    // Index 12 is held at 11 in both the map and GameManager, since buttons and journeys run from
    // 0 to 11.
    EXPECT_EQ(m.lm->Current_LVL, 11);
    EXPECT_EQ(GameManager::levelNo, 11) << "play loads the last journey, never a scene that does not exist";
    EXPECT_TRUE(m.lm->SelectedLvl_Obj[11]->activeSelf());
}

TEST(LevelMap, UnlockScrollRunsOncePerUnlockedJourney) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 1);
    t.store.setInt(SaveKeys::kUnlockedLevel, 4);
    Map m = buildMap(t);
    // Clears any slide already under way, so the offsets read below come from the routine.
    m.lm->isnextpress = false;
    m.lm->startRoutine("Wait_Unlock_Animation", m.lm->Wait_Unlock_Animation());
    t.seconds(0.2);
    // The flag for journey 4 records that its unlock was shown. It is what makes the second run
    // below do nothing.
    EXPECT_EQ(t.store.getInt(SaveKeys::levelAnimation(4)), 1);
    // Journey 4 gives -400 * 3 = -1200, and the right offset is put at -1200 + 3260 = 2060.
    EXPECT_FLOAT_EQ(m.lm->lft_riht, -1200);
    EXPECT_FLOAT_EQ(m.lm->Level_Panel->offsetMax().x, -1200 + 3260);
    // Puts the strip at a known place; if the routine ran again, this 0 would change.
    m.lm->Level_Panel->setOffsetMax({0, 0});
    m.lm->startRoutine("Wait_Unlock_Animation", m.lm->Wait_Unlock_Animation());
    t.seconds(0.2);
    EXPECT_FLOAT_EQ(m.lm->Level_Panel->offsetMax().x, 0) << "shown once only";
}

TEST(EarnStars, PicturesFollowTheStoredStarsWhenTheMapIsShown) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kTrainType, 2);
    t.store.setInt(SaveKeys::levelStars(false, 1), 3);
    t.store.setInt(SaveKeys::levelStars(false, 2), 1);
    std::vector<std::string> lines;
    t->log().listener = [&](const std::string& l) { lines.push_back(l); };
    EarnStarScript* es = nullptr;
    GameObject* panel = nullptr;
    t.scene("HomeScene", [&](Scene& s) {
        panel = &s.create("levelSelection");
        // The panel stays inactive until the picture names and star images are filled in, because
        // the pictures are set when the panel becomes active.
        panel->setActive(false);
        es = &panel->addComponent<EarnStarScript>();
        es->totalStar = {"star0", "star1", "star2", "star3"};
        for (int i = 0; i < 3; ++i) es->starLevel.push_back(&s.create("s" + std::to_string(i), panel).addComponent<Image>());
    });
    panel->setActive(true);
    // Checked without running a frame, so activation alone must set the pictures. The star count
    // picks the name: no stored value gives star0, 3 gives star3, 1 gives star1.
    EXPECT_EQ(es->starLevel[0]->sprite, "star0");
    EXPECT_EQ(es->starLevel[1]->sprite, "star3");
    EXPECT_EQ(es->starLevel[2]->sprite, "star1");
    ASSERT_FALSE(lines.empty());
    // The total is 0 + 3 + 1 = 4, and it must be the last line logged.
    EXPECT_EQ(lines.back(), "Total Star :4");
}

// The first star is given at any accuracy, even 0; the second starts at 60 and the third at 80.
// The rows sit on both sides of each limit: 59 and 60, 79 and 80.
TEST(CompletionDialog, StarsByAccuracyAndTheDoubleXpOffer) {
    const struct {
        int accuracy;
        bool second, third;
    } rows[] = {{0, false, false}, {59, false, false}, {60, true, false}, {79, true, false}, {80, true, true}, {100, true, true}};
    for (const auto& r : rows) {
        test::TestRuntime t;
        GameObject* panel = nullptr;
        Complete_Dialog* cd = nullptr;
        t.scene("Level0", [&](Scene& s) {
            panel = &s.create("popupBG3");
            panel->setActive(false);
            cd = &panel->addComponent<Complete_Dialog>();
            for (int i = 0; i < 3; ++i) {
                GameObject& star = s.create("Fill_Star_Obj" + std::to_string(i), panel);
                star.setActive(false);
                cd->Fill_Star_Obj.push_back(&star);
            }
            GameObject& b = s.create("BT_DoubleXP", panel);
            b.addComponent<Button>();
            cd->BT_DoubleXP = &b;
        });
        // Set before the panel is activated, since the stars are worked out at that moment.
        GameManager::accuracy = r.accuracy;
        panel->setActive(true);
        EXPECT_TRUE(cd->Fill_Star_Obj[0]->activeSelf());
        EXPECT_EQ(cd->Fill_Star_Obj[1]->activeSelf(), r.second) << r.accuracy;
        EXPECT_EQ(cd->Fill_Star_Obj[2]->activeSelf(), r.third) << r.accuracy;

        if (r.accuracy == 100) {
            // Doubling pays the journey's XP once more: 1500 + 1000 = 2500, and the amount shown
            // for the journey becomes 2000.
            t.store.setInt(SaveKeys::kTotalXp, 1500);
            GameManager::Lvl_XP = 1000;
            cd->BT_Double_XP_Completed();
            EXPECT_EQ(t.store.getInt(SaveKeys::kTotalXp), 2500);
            EXPECT_EQ(GameManager::Lvl_XP, 2000);
            EXPECT_FALSE(cd->BT_DoubleXP->getComponent<Button>()->interactable);
            // Calls the reward directly, past the disabled button, to show that the method itself
            // refuses a second payment.
            cd->BT_Double_XP_Completed();
            EXPECT_EQ(t.store.getInt(SaveKeys::kTotalXp), 2500) << "one reward per panel";
        }
    }
}

}  // namespace
}  // namespace ml
