/*
 * Plays the home and loading scenes by clicking their buttons, then checks the panels shown, the
 * label texts and the values left in the store. Each Home owns its own runtime and store, and its
 * callback fills that store before the scene loads, so a test can begin as a fresh install or as a
 * returning player. Clicks and store writes are followed by frames, since scene changes and many
 * labels catch up only then. The static GameManager outlives a Home, so tests that choose a
 * journey put its number back to 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "audio/Sound_Manager.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "journey/GeneralFunctions.h"
#include "journey/RunRecord.h"
#include "menus/Engine_UPGRADE.h"
#include "menus/Level_Manager.h"
#include "platform/AudioSource.h"
#include "platform/DateTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "state/Difficulty.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/WeeklyChallenge.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// The real home and loading scenes, driven by pressing their buttons.
struct Home {
    test::TestRuntime t;
    bool levelLoaded = false;
    // `before` sets up what earlier runs left in the store.
    explicit Home(const std::function<void(SettingsStore&)>& before = {}) {
        // This must run before the scene loads: a country already stored here opens the home page,
        // while an empty store opens the country choice.
        if (before) before(t.store);
        registerHomeScene(t->scenes());
        registerLoadingScene(t->scenes());
        for (int i = 0; i < 12; ++i)
            t->scenes().add("Level" + std::to_string(i), [this](Scene& s) {
                levelLoaded = true;
                s.create("AllScripts");
            });
        t->loadSceneNow("HomeScene");
        t.frames(2);
    }
    GameObject* obj(const std::string& name) { return t->findAny(name); }
    // An object that does not exist counts as hidden, so the call needs no check for null
    // beforehand.
    bool showing(const std::string& name) { return obj(name) && obj(name)->activeInHierarchy(); }
    // click() is called on the component directly, so the conditions a finger would depend on are
    // asserted first: the key is enabled and its panel is active. A failed ASSERT leaves only this
    // helper, and the test that called it carries on.
    void press(const std::string& name) {
        GameObject* o = obj(name);
        ASSERT_TRUE(o) << name;
        Button* b = o->getComponent<Button>();
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->interactable) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        b->click();
        t.frames(1);
    }
    std::string text(const std::string& name) { return obj(name)->getComponent<Label>()->text(); }
    int xp() { return t.store.getInt(SaveKeys::kTotalXp); }
};

TEST(HomeSceneFlow, TheGarageIsTitledWithTheCountryOfAnEarlierRun) {
    for (int country : {1, 2}) {
        Home h([&](SettingsStore& s) { s.setInt(SaveKeys::kTrainType, country); });
        EXPECT_TRUE(h.showing("home"));
        h.press("playMenuBtn");
        std::vector<GameObject*> titles;
        // A lookup by name yields a single object, so the whole scene is walked instead: this way
        // a second title showing at the same time is caught by the count of 1.
        for (auto& o : h.t->activeScene()->objects())
            if (o->name() == "Selection_Title0" || o->name() == "Selection_Title1")
                if (o->activeInHierarchy()) titles.push_back(o.get());
        ASSERT_EQ(titles.size(), 1u) << "country " << country;
        EXPECT_EQ(titles[0]->getComponent<Label>()->text(), country == 1 ? "INDIAN RAILWAYS" : "PAKISTAN RAILWAYS");
    }
}

TEST(HomeSceneFlow, FreshInstallChoosesACountryThenReachesTheLevelMap) {
    Home h;
    EXPECT_TRUE(h.showing("trainSelect"));
    EXPECT_FALSE(h.showing("home"));
    h.press("pakistanBtn");
    EXPECT_EQ(h.t.store.getInt(SaveKeys::kTrainType), 2);
    // Choosing Pakistan also moves the selected train to 4, the train whose picture the garage
    // shows below.
    EXPECT_EQ(h.t.store.getInt(SaveKeys::kSelectedTrain), 4);
    EXPECT_TRUE(h.showing("home"));
    EXPECT_EQ(h.text("XP_TXT3"), "500");
    h.press("playMenuBtn");
    EXPECT_TRUE(h.showing("trainUpgrade"));
    EXPECT_EQ(h.obj("Train_Engine")->getComponent<Image>()->sprite, "train_4");
    h.press("Next_BT");
    EXPECT_TRUE(h.showing("levelSelection"));
    EXPECT_TRUE(h.obj("levelSelection")->findChild("Selection_Title1")->activeSelf());
    // Nothing is completed yet, so the second journey stays locked; only index 0 is open.
    EXPECT_FALSE(h.obj("LVL_BTN1")->getComponent<Button>()->interactable);
    // Back key: map -> garage -> home -> exit dialog.
    for (const char* expect : {"trainUpgrade", "home", "exitPanel"}) {
        h.t->input().queueKey(Key::Back, true);
        h.t.frames(1);
        h.t->input().queueKey(Key::Back, false);
        h.t.frames(1);
        EXPECT_TRUE(h.showing(expect)) << expect;
    }
}

// The loading scene pictures the train the garage chose, in either country (the picture's
// number is what gives it that train's paint).
TEST(HomeSceneFlow, TheLoadingSceneShowsTheChosenTrain) {
    for (int train : {1, 3, 5}) {
        Home h;  // the first start seeds train 1; the garage then picks another
        // Trains 1 to 3 go with country 1 and higher numbers with country 2, so train 5 is stored
        // together with country 2.
        h.t.store.setInt(SaveKeys::kTrainType, train > 3 ? 2 : 1);
        h.t.store.setInt(SaveKeys::kSelectedTrain, train);
        h.t->loadSceneNow("Loading");
        GameObject* picture = h.obj("loadingTrain");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getComponent<Image>()->sprite, "train_" + std::to_string(train));
    }
}

TEST(HomeSceneFlow, EntryFeeThenLoadingThenTheJourneyScene) {
    Home h;
    h.press("indiaBtn");
    h.press("playMenuBtn");
    h.press("Next_BT");
    h.press("LVL_BTN0");
    h.press("playBtn");
    EXPECT_TRUE(h.showing("levelEntry"));
    h.press("entryYesBtn");
    // The fresh start gives 500 XP and the fee takes 100. The flag checked next records that
    // journey 0 has been paid for in country 1.
    EXPECT_EQ(h.xp(), 400);
    EXPECT_EQ(h.t.store.getInt(SaveKeys::levelFreeEntry(true, 0)), 1);
    h.t.frames(1);
    EXPECT_EQ(h.t->scenes().activeName(), "Loading");
    ASSERT_TRUE(Sound_Manager::find(*h.t.runtime));
    // The loading scene ends by itself after some frames. The limit of 200 turns a count that
    // never ends into a failed check instead of a hanging test.
    for (int i = 0; i < 200 && h.t->scenes().activeName() == "Loading"; ++i) h.t.frames(1);
    EXPECT_EQ(h.t->scenes().activeName(), "Level0");
    EXPECT_EQ(Sound_Manager::instance.get(), Sound_Manager::find(*h.t.runtime)) << "one SOUND for the whole run";
    // The chosen journey is held statically and would otherwise be carried into the next test.
    GameManager::levelNo = 0;
}

TEST(HomeSceneFlow, BuyTrainTwoAndUpgradeItsSpeedToFull) {
    Home h;
    h.press("indiaBtn");
    h.t.store.setInt(SaveKeys::kTotalXp, 2000 + 395 + 610 + 825 + 1040);  // train 2 speed: counter 3 of 6
    h.press("playMenuBtn");
    h.press("E_Next_BT");
    // Browsing to a train that is not owned puts up the lock and disables the way on to the map,
    // until the purchase below removes it.
    EXPECT_TRUE(h.showing("Train_Lock_Obj"));
    EXPECT_FALSE(h.obj("Next_BT")->getComponent<Button>()->interactable);
    h.press("buyTrainBtn");
    EXPECT_TRUE(h.showing("puchaseTrain"));
    EXPECT_EQ(h.text("Train_Buy_Require_TXT"), "2000");
    h.press("buyYesBtn");
    EXPECT_TRUE(h.showing("trainUpgrade"));
    EXPECT_FALSE(h.showing("Train_Lock_Obj"));
    h.press("Upgrade");
    // Each price is read before its press, and each is 215 above the one before: 895, 1110, 1325.
    // The first two presses buy; the third is refused and opens the notice, whose OK leads back to
    // the upgrade panel.
    for (const char* price : {"895", "1110", "1325"}) {
        EXPECT_EQ(h.text("BUY_TXT_Value0"), price);
        h.press("Upgrade_BT0");
    }
    EXPECT_TRUE(h.showing("notEnough")) << "1325 is more than the 1130 left";
    h.press("notEnoughOkBtn");
    EXPECT_TRUE(h.showing("upgradeObj"));
    h.t.store.setInt(SaveKeys::kTotalXp, 100000);
    h.t.frames(1);
    h.press("Upgrade_BT0");
    h.press("Upgrade_BT0");
    EXPECT_EQ(h.text("RangeSpeed"), "160/160");
    // With the last step bought there is no next price, so the caption is empty and the
    // remaining-speed object is hidden.
    EXPECT_EQ(h.text("BUY_TXT_Value0"), "");
    EXPECT_FALSE(h.showing("remSpeed"));
}

TEST(HomeSceneFlow, NextJourneyReturnOpensTheMapOnce) {
    Home h;
    h.press("indiaBtn");
    h.t.store.setInt(SaveKeys::lvlCompleted(1), 1);
    h.t.store.setInt(SaveKeys::kCurrentLvlInd, 1);
    h.t.store.setInt(SaveKeys::kNextLvlClick, 1);
    // This flag is a one-time request to open the map. The first return to the home scene uses it
    // and writes 0, so the second load further down lands on the home page again.
    h.t->scenes().load("HomeScene");
    h.t.frames(3);
    EXPECT_TRUE(h.showing("levelSelection"));
    EXPECT_FALSE(h.showing("home"));
    EXPECT_TRUE(h.obj("LVL_BTN1")->getComponent<Button>()->interactable);
    EXPECT_TRUE(h.showing("SelectedLvl_Obj1"));
    EXPECT_EQ(h.t.store.getInt(SaveKeys::kNextLvlClick), 0);
    h.t->scenes().load("HomeScene");
    h.t.frames(2);
    EXPECT_TRUE(h.showing("home"));
}

TEST(HomeSceneFlow, TheLevelMapScrollsToTheCurrentJourneyThenSwipesAndFlings) {
    Home h([](SettingsStore& s) {
        s.setInt(SaveKeys::kTrainType, 1);
        // The stored index counts from 0, so 6 stands for journey 7, and the same 6 goes into
        // scrollLeftTarget below.
        s.setInt(SaveKeys::currentLvl(), 6);
    });
    h.press("playMenuBtn");
    h.press("Next_BT");
    ASSERT_TRUE(h.showing("levelSelection"));
    h.t.seconds(1);
    auto* strip = h.obj("Level_Panel")->getComponent<RectTransform>();
    const float target = Level_Manager::scrollLeftTarget(6);
    EXPECT_NEAR(strip->offsetMin().x, target, 10);

    // A quick swipe to the right from journey 7's button: the strip follows and coasts on, and
    // the automatic scroll does not pull it back.
    Rect b = h.obj("LVL_BTN6")->getComponent<RectTransform>()->rect();
    Vec2 p = b.center();
    h.t->input().queuePointer({1, PointerEvent::Phase::Down, p});
    h.t.frames(1);
    // Four moves of 60 units, one per frame, carry the strip 240 units and give it speed for the
    // fling. The frame between moves matters: queued all at once, they would not be spread over
    // time.
    for (int i = 1; i <= 4; ++i) {
        h.t->input().queuePointer({1, PointerEvent::Phase::Move, p + Vec2{60.0f * static_cast<float>(i), 0}});
        h.t.frames(1);
    }
    h.t->input().queuePointer({1, PointerEvent::Phase::Up, p + Vec2{240, 0}});
    h.t.frames(1);
    float lifted = strip->offsetMin().x;
    // The strip should have followed nearly all of the 240 units; 200 leaves room for a drag
    // threshold or for easing.
    EXPECT_GT(lifted, target + 200);
    h.t.seconds(2);
    EXPECT_GT(strip->offsetMin().x, lifted + 50);
    // An offset of 0 shows the strip's left end, so a fling must never carry it above that. The
    // second after it proves the strip is truly at rest and not creeping back to its target.
    EXPECT_LE(strip->offsetMin().x, 0.0f);
    float still = strip->offsetMin().x;
    h.t.seconds(1);
    EXPECT_FLOAT_EQ(strip->offsetMin().x, still);
}

TEST(HomeSceneFlow, DailyRewardClaimedOncePerDay) {
    Home h;
    h.press("indiaBtn");
    EXPECT_TRUE(h.showing("FREE_XP_BTN"));
    h.press("FREE_XP_BTN");
    EXPECT_TRUE(h.showing("DailyXP_Canvas"));
    EXPECT_EQ(h.text("XP_REWARD_TXT"), "+500");
    h.press("claimBtn");
    // The reward is paid over a short time after the claim, so the total is read once that has
    // passed: the 500 of the start plus 500.
    h.t.seconds(1.1);
    EXPECT_EQ(h.xp(), 1000);
    EXPECT_FALSE(h.showing("FREE_XP_BTN"));
}

TEST(HomeSceneFlow, SettingsSwitchesFlipTheStoredSettings) {
    Home h;
    h.press("indiaBtn");
    h.press("settingBtn");
    EXPECT_TRUE(h.showing("setting"));
    h.press("soundButton");
    h.press("musicButton");
    // In these two keys 1 means off, so one tap on a fresh install, where both are on, stores 1.
    EXPECT_EQ(h.t.store.getInt(SaveKeys::kSoundOnOff), 1);
    EXPECT_EQ(h.t.store.getInt(SaveKeys::kMusicOnOff), 1);
    EXPECT_EQ(h.obj("musicButton")->getComponent<Image>()->sprite, "music_off");
    EXPECT_FLOAT_EQ(h.obj("MusicPlayer")->getComponent<AudioSource>()->volume(), 0.0f);
    h.press("settingCloseBtn");
    h.t.seconds(0.5);
    EXPECT_FALSE(h.showing("setting"));
    EXPECT_TRUE(h.showing("home"));
}

// The settings dialog holds its rows apart: no key covers a caption or another key.
TEST(HomeSceneFlow, SettingsRowsDoNotCoverEachOther) {
    Home h;
    h.press("indiaBtn");
    h.press("settingBtn");
    h.t.seconds(0.5);
    std::vector<std::pair<std::string, Rect>> rows;
    for (Transform* c : h.obj("settingBox")->transform().children())
        if (auto* r = c->gameObject().getComponent<RectTransform>())
            rows.emplace_back(c->gameObject().name(), r->rect());
    // Without a minimum count, an empty or renamed box would let the comparison of pairs pass with
    // nothing compared.
    ASSERT_GE(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const Rect &a = rows[i].second, &b = rows[j].second;
            // Two rectangles overlap only if they do so on both axes. The comparisons are strict,
            // so rows that merely touch are accepted: one that ends at 100 and one that starts at
            // 100 do not overlap.
            bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_FALSE(overlap) << rows[i].first << " covers " << rows[j].first;
        }
}

TEST(HomeSceneFlow, TheGhostSwitchShowsAndFlipsTheGhostSetting) {
    struct Case {
        int stored;  // -1: never written (a fresh install: on)
        const char* shows;
        int afterTap;
    };
    // Any stored value other than 0 reads as on, and so does a missing one. For 7 the first tap
    // writes 0 and the second writes 1, so the odd value does not come back.
    for (Case c : {Case{-1, "ON", 0}, Case{1, "ON", 0}, Case{0, "OFF", 1}, Case{7, "ON", 0}}) {
        Home h([&](SettingsStore& s) {
            // For -1 the key is left unwritten, since storing a number would hide the default
            // being tested.
            if (c.stored >= 0) s.setInt(SaveKeys::kGhost, c.stored);
        });
        h.press("indiaBtn");
        h.press("settingBtn");
        h.t.seconds(0.5);
        EXPECT_EQ(h.text("ghostButton_Text"), c.shows) << c.stored;
        h.press("ghostButton");
        // Reading with -1 as the fallback tells a written value from a missing key, so this also
        // proves that the tap stored something.
        EXPECT_EQ(h.t.store.getInt(SaveKeys::kGhost, -1), c.afterTap) << c.stored;
        EXPECT_EQ(h.text("ghostButton_Text"), c.afterTap ? "ON" : "OFF");
        h.press("ghostButton");
        EXPECT_EQ(h.t.store.getInt(SaveKeys::kGhost, -1), c.afterTap ? 0 : 1);
    }
}

TEST(HomeSceneFlow, TheHomeHandlerIsTheHudHandler) {
    Home h;
    ASSERT_TRUE(GeneralFunctions::instance);
    EXPECT_EQ(GeneralFunctions::instance->gameObject().name(), "AllScripts");
    h.press("indiaBtn");
    h.press("playMenuBtn");
    h.press("Next_BT");
    // Journey choice: the stored choice, the name and route of the catalogue.
    h.t.store.setInt(SaveKeys::lvlCompleted(1), 3);
    h.t.frames(1);
    // Leaving the map and coming back opens it afresh with the three completed journeys, so that
    // the third button can be pressed.
    h.press("mapBackBtn");
    h.press("Next_BT");
    h.press("LVL_BTN2");
    EXPECT_EQ(GameManager::levelNo, 2);
    EXPECT_EQ(h.t.store.getInt(SaveKeys::kCurrentLvlInd), 2);
    EXPECT_EQ(h.text("journeyName"), "JOURNEY-3");
    EXPECT_EQ(h.text("journeyRoute"), "KOTA - AHMEDABAD");
    EXPECT_TRUE(h.showing("SelectedLvl_Obj2"));
    // Completed journeys show their stars; the first journey not yet completed does not.
    EXPECT_TRUE(h.showing("starLevel2"));
    EXPECT_FALSE(h.showing("starLevel3"));
    // The free-XP video is asked for the free-XP reward.
    h.press("mapBackBtn");
    h.press("garageBackBtn");
    h.press("FreeXP_BT2");
    EXPECT_EQ(GeneralFunctions::instance->reward, Reward::freexp);
    GameManager::levelNo = 0;
}

TEST(HomeSceneFlow, StartingAPaidJourneySwitchesToTheLoadingMusic) {
    Home h;
    h.press("indiaBtn");
    // With the entry already paid, PLAY skips the fee dialog and goes straight on to loading.
    h.t.store.setInt(SaveKeys::levelFreeEntry(true, 0), 1);
    h.press("playMenuBtn");
    h.press("Next_BT");
    AudioSource* music = h.obj("MusicPlayer")->getComponent<AudioSource>();
    // The button is clicked directly because press() would also run a frame, and the music must
    // already have changed before any frame passes.
    h.obj("playBtn")->getComponent<Button>()->click();
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name, "loading_music");
    EXPECT_TRUE(music->isPlaying());
    h.t.frames(2);
    EXPECT_EQ(h.t->scenes().activeName(), "Loading") << "the frame after the press";
}

// The loading scene has one tune: the loading music carried from the home scene, or, with
// music off, the loading sound.
TEST(HomeSceneFlow, TheLoadingSceneSoundsOneTuneForTheWholeCount) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        Home h;
        h.press("indiaBtn");
        h.t.store.setInt(SaveKeys::levelFreeEntry(true, 0), 1);
        // The switch is stored inverted: 0 plays music and 1 silences it.
        h.t.store.setInt(SaveKeys::kMusicOnOff, music ? 0 : 1);
        h.press("playMenuBtn");
        h.press("Next_BT");
        h.press("playBtn");
        int loadingFrames = 0;
        for (int i = 0; i < 300 && h.t->scenes().activeName() != "Level0"; ++i) {
            h.t.frames(1);
            // The frames still spent in the home scene are passed over, since the rule of a single
            // tune is checked only while loading.
            if (h.t->scenes().activeName() != "Loading") continue;
            ++loadingFrames;
            GameObject* player = h.t->find("MusicPlayer");
            // With no active player in the scene there is no tune, so a missing object is treated
            // as silence.
            const bool tune = player && player->getComponent<AudioSource>()->isPlaying();
            const bool sound = Sound_Manager::find(*h.t.runtime)->Loading_Sound->isPlaying();
            // Exactly one of the two must sound: both together fail this check, and so does a
            // silent frame. The next line then settles which one it has to be.
            ASSERT_NE(tune, sound) << "frame " << loadingFrames << " of the loading scene: tune " << tune
                                   << ", loading sound " << sound;
            EXPECT_EQ(tune, music);
        }
        // This makes sure that the checks inside the loop really ran over a stretch of frames.
        EXPECT_GT(loadingFrames, 10);
        EXPECT_EQ(h.t->scenes().activeName(), "Level0");
        GameManager::levelNo = 0;
    }
}

// Where an object sits on the 1280 x 720 canvas, by its chain of rect transforms.
Rect canvasRect(GameObject& o) {
    // The chain is gathered from the object up to the root but applied in reverse, because each
    // rectangle is computed inside its parent's. Transforms without a RectTransform are left out
    // and change nothing.
    std::vector<RectTransform*> chain;
    for (Transform* tr = &o.transform(); tr; tr = tr->parent())
        if (auto* rt = tr->gameObject().getComponent<RectTransform>()) chain.push_back(rt);
    Rect r{0, 0, 1280, 720};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->computeIn(r);
    return r;
}

TEST(HomeSceneFlow, TheMapSlidesTheChosenJourneyBetweenItsNeighboursAllOnScreen) {
    for (int chosen = 0; chosen < 12; ++chosen) {
        Home h([&](SettingsStore& s) {
            s.setInt(SaveKeys::kTrainType, 1);
            // Eleven completed journeys unlock all twelve, so every choice from 0 to 11 is a
            // possible one.
            s.setInt(SaveKeys::lvlCompleted(1), 11);
            s.setInt(SaveKeys::kCurrentLvlInd, chosen);
        });
        h.press("playMenuBtn");
        h.press("Next_BT");
        h.t.seconds(2);  // the strip has come to rest
        // The range is cut at both ends of the strip: choosing 0 checks cards 0 and 1, and
        // choosing 11 checks 10 and 11.
        for (int i = std::max(0, chosen - 1); i <= std::min(11, chosen + 1); ++i) {
            Rect r = canvasRect(*h.obj("LVL_BTN" + std::to_string(i)));
            EXPECT_TRUE(r.x >= 0 && r.x + r.w <= 1280) << "journey " << chosen + 1 << " chosen: the card of journey "
                                                       << i + 1 << " spans " << r.x << " to " << r.x + r.w;
        }
    }
}

TEST(HomeSceneFlow, OnlyCompletedJourneysShowAStarRow) {
    const struct {
        int completed;
        int lastWithStars;  // journeys 0 … this one show their star row
    } rows[] = {{0, -1}, {2, 1}, {9, 8}, {11, 10}};
    // The last journey with stars is always the completed count less one: 2 completed gives
    // journeys 0 and 1, and 0 completed gives -1, which no index reaches.
    for (const auto& row : rows) {
        Home h([&](SettingsStore& s) {
            s.setInt(SaveKeys::kTrainType, 1);
            s.setInt(SaveKeys::lvlCompleted(1), row.completed);
        });
        h.press("playMenuBtn");
        h.press("Next_BT");
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(h.showing("starLevel" + std::to_string(i)), i <= row.lastWithStars)
                << row.completed << " completed, journey " << i + 1;
    }
    // The last journey completed: its stars show although nothing unlocks after it.
    Home h([&](SettingsStore& s) {
        s.setInt(SaveKeys::kTrainType, 1);
        s.setInt(SaveKeys::lvlCompleted(1), 12);
        GameManager::setStarCalculate(11, 3);
    });
    h.press("playMenuBtn");
    h.press("Next_BT");
    EXPECT_TRUE(h.showing("starLevel11"));
}

TEST(HomeSceneFlow, UpgradeReturnOpensTheGarageOnce) {
    Home h;
    h.press("indiaBtn");
    h.t.store.setInt(SaveKeys::kUpgradeScrClick, 1);
    h.t->scenes().load("HomeScene");
    h.t.frames(3);
    EXPECT_TRUE(h.showing("trainUpgrade"));
    EXPECT_FALSE(h.showing("home"));
    // Like the flag for the next journey, this request is cleared as it is used, so a later visit
    // does not open the garage again.
    EXPECT_EQ(h.t.store.getInt(SaveKeys::kUpgradeScrClick), 0);
}

TEST(HomeSceneFlow, TheJourneyCardShowsTheChosenJourneysBestOfItsCountry) {
    Home h([&](SettingsStore& s) {
        s.setInt(SaveKeys::kTrainType, 1);
        s.setInt(SaveKeys::lvlCompleted(1), 2);
        // The best time is kept in whole seconds: 161 is 2 minutes and 41 seconds, shown as 02:41,
        // and the 75 written later shows as 01:15.
        s.setInt(SaveKeys::levelBestTime(true, 0), 161);
        s.setInt(SaveKeys::levelBestAccuracy(true, 0), 93);
        s.setInt(SaveKeys::levelBestTime(false, 1), 99);  // Pakistan's: not this map's
    });
    h.press("playMenuBtn");
    h.press("Next_BT");
    h.press("LVL_BTN0");
    EXPECT_EQ(h.text("journeyBest"), "Best 02:41, accuracy 93%");
    h.press("LVL_BTN1");
    // The other country has a time stored for this same journey, so a card that ignored the
    // country would show 01:39 here.
    EXPECT_EQ(h.text("journeyBest"), "No best yet");
    // A new best (as a completion writes it) shows at once.
    h.t.store.setInt(SaveKeys::levelBestTime(true, 1), 75);
    h.t.store.setInt(SaveKeys::levelBestAccuracy(true, 1), 100);
    h.t.frames(1);
    EXPECT_EQ(h.text("journeyBest"), "Best 01:15, accuracy 100%");
}

}  // namespace
}  // namespace ml

namespace ml {
namespace {

// The weekly challenge's card: this week's journey and difficulty with the player's best on
// it; SHARE RUN sends the best run as a link that races it, or says there is none yet.
TEST(WeeklyChallengeCard, ShowsThisWeeksJourneyWithTheBestAndSharesItsRun) {
    // The expected week is worked out from a fixed moment, so the checks hold only while the
    // scene's own clock falls in the same challenge week.
    const WeeklyChallenge week = WeeklyChallenge::forUtcTicks(ticksFromCivil({2026, 12, 21, 9, 30, 0}));
    const std::string journey = "Journey " + std::to_string(week.journey + 1);
    {
        Home h([](SettingsStore& s) { s.setInt(SaveKeys::kTrainType, 1); });
        EXPECT_TRUE(h.showing("weeklyCard"));
        EXPECT_EQ(h.text("weeklyJourney"), journey);
        EXPECT_EQ(h.text("weeklyDifficulty"), Difficulty::name(week.difficulty));
        EXPECT_EQ(h.text("weeklyBest"), "No best yet");
        h.press("weeklyShareBtn");
        // No share may have gone out. The empty check has to come first, because back() on an
        // empty list is undefined.
        EXPECT_TRUE(h.t.eventsOf("device").empty() ||
                    h.t.eventsOf("device").back().find("shareText") == std::string::npos);
        ASSERT_FALSE(h.t.device.toasts.empty());
        EXPECT_NE(h.t.device.toasts.back().find("to share your run"), std::string::npos);
    }
    RunRecord run;
    // The record is given the week's journey and difficulty, matching the key it is stored under
    // further down.
    run.level = week.journey;
    run.difficulty = week.difficulty;
    run.completed = true;
    run.endMs = 90000;
    run.speeds = {{0, 0}, {500, 1}};
    Home h([&](SettingsStore& s) {
        s.setInt(SaveKeys::kTrainType, 1);
        // The card's best is read from these two keys and not from the recorded run, whose endMs
        // of 90000 differs from 161 seconds.
        s.setInt(SaveKeys::levelBestTime(true, week.journey, week.difficulty), 161);
        s.setInt(SaveKeys::levelBestAccuracy(true, week.journey, week.difficulty), 93);
        s.setString(SaveKeys::bestRun(true, week.journey, week.difficulty), run.toText());
    });
    EXPECT_EQ(h.text("weeklyBest"), "Best 02:41 \u00b7 93%");
    h.press("weeklyShareBtn");
    auto shared = h.t.eventsOf("device");
    ASSERT_FALSE(shared.empty());
    EXPECT_NE(shared.back().find("shareText"), std::string::npos);
    std::string data = run.toText();
    // The run travels inside a link, so the text is changed to the URL-safe form of Base64: plus
    // becomes minus, slash becomes underscore, and the padding at the end is dropped. The link
    // must hold exactly this form.
    for (char& c : data) c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (data.back() == '=') data.pop_back();
    EXPECT_NE(shared.back().find("#run=" + data), std::string::npos) << shared.back();
}

}  // namespace
}  // namespace ml
