// The home scene's menus played without touching: arrow keys and Enter, or a pad.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

struct FocusHome {
    test::TestRuntime t;
    bool levelLoaded = false;
    explicit FocusHome(const std::function<void(SettingsStore&)>& before = {}) {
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
    bool showing(const std::string& name) { return obj(name) && obj(name)->activeInHierarchy(); }
    FocusNavigator& focus() { return t->ui().focus(); }
    std::string focused() { return focus().focusedName(); }
    void click(const std::string& name) {
        GameObject* o = t->find(name);
        ASSERT_TRUE(o && o->getComponent<Button>()) << name;
        o->getComponent<Button>()->click();
        t.frames(2);
    }
    void key(Key k) {
        t->input().queueKey(k, true);
        t.frames(1);
        t->input().queueKey(k, false);
        t.frames(1);
    }
    void pad(PadButton b) {
        PadState p;
        p.connected = true;
        p[b] = true;
        t->input().queuePad(p);
        t.frames(1);
        p[b] = false;
        t->input().queuePad(p);
        t.frames(1);
    }
};

bool hasCountry(SettingsStore& s) {
    s.setInt(SaveKeys::kTrainType, 1);
    return true;
}

// Every home page and dialog: the focus starts on its main action where it has one, every
// key a finger could tap there is reachable with the arrows, and nothing beneath it is.
TEST(FocusNavigation, EveryHomePanelIsWalkedByTheArrowsFromItsMainAction) {
    struct Case {
        const char* panel;
        std::vector<const char*> clicks;  // the game's own keys that open it
        const char* first;                // where the focus starts ("": the first key)
        const char* beneath;              // a key of the page under it, out of reach
    };
    const Case cases[] = {
        {"home", {}, "playMenuBtn", ""},
        {"setting", {"settingBtn"}, "", "playMenuBtn"},
        {"exitPanel", {"exitMenuBtn"}, "exitNoBtn", "playMenuBtn"},
        {"rateUs", {"rateBtn"}, "rateYesBtn", "playMenuBtn"},
        {"moreGames", {"moreGamesBtn"}, "moreGamesYesBtn", "playMenuBtn"},
        {"DailyXP_Canvas", {"FREE_XP_BTN"}, "claimBtn", "playMenuBtn"},
        {"trainUpgrade", {"playMenuBtn"}, "Next_BT", "playMenuBtn"},
        {"upgradeObj", {"playMenuBtn", "Upgrade"}, "", "Next_BT"},
        {"Info_Canvas", {"playMenuBtn", "Info"}, "infoCloseBtn", "Next_BT"},
        {"levelSelection", {"playMenuBtn", "Next_BT"}, "playBtn", "Next_BT"},
        {"comfort", {"settingBtn", "comfortBtn"}, "", "settingCloseBtn"},
        {"notEnough", {"playMenuBtn", "E_Next_BT", "buyTrainBtn"}, "notEnoughOkBtn", "Next_BT"},
    };
    for (const Case& c : cases) {
        FocusHome h([](SettingsStore& s) {
            hasCountry(s);
            s.setInt(SaveKeys::kTotalXp, 0);  // so that the garage's BUY says there is not enough
        });
        for (const char* k : c.clicks) h.click(k);
        ASSERT_TRUE(h.showing(c.panel)) << c.panel;
        h.key(Key::Down);  // the first arrow shows the ring where the focus is
        auto keys = h.focus().candidates(h.t->ui());
        ASSERT_FALSE(keys.empty()) << c.panel;
        std::set<std::string> names;
        for (Button* b : keys) names.insert(b->gameObject().name());
        if (*c.first) {
            EXPECT_EQ(h.focused(), c.first) << c.panel;
        }
        EXPECT_EQ(h.focus().ring(), h.focus().focused()) << c.panel;
        if (*c.beneath) {
            EXPECT_EQ(names.count(c.beneath), 0u) << c.panel << " lets the focus reach " << c.beneath;
        }
        // Reachability over the four arrows from where the focus starts.
        std::set<Button*> seen;
        std::vector<Button*> todo;
        for (Button* b : keys)
            if (b->gameObject().name() == h.focused()) todo.push_back(b);
        ASSERT_EQ(todo.size(), 1u) << c.panel;
        while (!todo.empty()) {
            Button* b = todo.back();
            todo.pop_back();
            if (!seen.insert(b).second) continue;
            for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right})
                if (Button* n = h.focus().step(keys, *b, k)) todo.push_back(n);
        }
        for (Button* b : keys)
            EXPECT_TRUE(seen.count(b)) << c.panel << ": " << b->gameObject().name() << " cannot be reached";
    }
}

TEST(FocusNavigation, ArrowsMoveToTheNearestKeyThatWay) {
    FocusHome h(hasCountry);
    h.key(Key::Right);  // shows the ring on PLAY
    ASSERT_EQ(h.focused(), "playMenuBtn");
    // In line first (the row of PLAY), then the nearest below or above.
    const std::pair<Key, const char*> walk[] = {
        {Key::Right, "FreeXP_BT2"}, {Key::Left, "playMenuBtn"}, {Key::Left, "FREE_XP_BTN"}, {Key::Down, "settingBtn"},
        {Key::Right, "countryBtn"}, {Key::Up, "FREE_XP_BTN"},   {Key::Up, "exitMenuBtn"},   {Key::Up, "exitMenuBtn"}};
    for (auto [k, expect] : walk) {
        h.key(k);
        EXPECT_EQ(h.focused(), expect);
    }
    // A finger hides the ring; the next arrow only shows it again.
    h.t->input().queuePointer({1, PointerEvent::Phase::Down, {5, 700}});
    h.t->input().queuePointer({1, PointerEvent::Phase::Up, {5, 700}});
    h.t.frames(1);
    EXPECT_EQ(h.focus().ring(), nullptr);
    h.key(Key::Right);
    EXPECT_EQ(h.focused(), "exitMenuBtn");
    EXPECT_NE(h.focus().ring(), nullptr);
}

// From a fresh install to a journey and back, without touching: once on the keyboard, once
// on a pad.
TEST(FocusNavigation, AFreshInstallReachesAJourneyByKeysAndByPad) {
    for (bool pad : {false, true}) {
        FocusHome h;
        auto press = [&](Key k, PadButton b) { pad ? h.pad(b) : h.key(k); };
        ASSERT_TRUE(h.showing("trainSelect"));
        press(Key::Right, PadButton::DpadRight);  // shows the ring
        press(Key::Right, PadButton::DpadRight);
        EXPECT_EQ(h.focused(), "pakistanBtn") << pad;
        press(Key::Enter, PadButton::A);
        EXPECT_EQ(h.t.store.getInt(SaveKeys::kTrainType), 2) << pad;
        ASSERT_TRUE(h.showing("home")) << pad;
        EXPECT_EQ(h.focused(), "playMenuBtn") << pad;
        press(Key::Enter, PadButton::A);
        ASSERT_TRUE(h.showing("trainUpgrade")) << pad;
        EXPECT_EQ(h.focused(), "Next_BT") << pad;
        press(Key::Enter, PadButton::A);
        ASSERT_TRUE(h.showing("levelSelection")) << pad;
        // B is the back key: the garage again, then the map once more.
        press(Key::Back, PadButton::B);
        ASSERT_TRUE(h.showing("trainUpgrade")) << pad;
        press(Key::Enter, PadButton::A);
        ASSERT_TRUE(h.showing("levelSelection")) << pad;
        EXPECT_EQ(h.focused(), "playBtn") << pad;
        press(Key::Enter, PadButton::A);
        ASSERT_TRUE(h.showing("levelEntry")) << pad;  // the first drive's fee
        EXPECT_EQ(h.focused(), "entryYesBtn") << pad;
        press(Key::Enter, PadButton::A);
        h.t.seconds(4);
        EXPECT_TRUE(h.levelLoaded) << pad;
    }
}

// The journey strip scrolls to show the key the focus moves to.
TEST(FocusNavigation, TheJourneyStripScrollsToTheFocusedJourney) {
    FocusHome h([](SettingsStore& s) {
        s.setInt(SaveKeys::kTrainType, 1);
        s.setInt(SaveKeys::lvlCompleted(1), 12);
    });
    h.click("playMenuBtn");
    h.click("Next_BT");
    h.t.seconds(2);
    ASSERT_TRUE(h.showing("levelSelection"));
    const Rect frame = h.obj("levelFrame")->getComponent<RectTransform>()->rect();
    h.key(Key::Up);  // the ring on PLAY
    h.key(Key::Up);  // up to the strip
    std::string name = h.focused();
    ASSERT_EQ(name.rfind("LVL_BTN", 0), 0u) << name;
    for (int i = 0; i < 14; ++i) h.key(Key::Right);
    EXPECT_EQ(h.focused(), "LVL_BTN11");
    const Rect r = h.obj("LVL_BTN11")->getComponent<RectTransform>()->rect();
    EXPECT_GE(r.x, frame.x - 0.5f);
    EXPECT_LE(r.x + r.w, frame.x + frame.w + 0.5f);
}

}  // namespace
}  // namespace ml
