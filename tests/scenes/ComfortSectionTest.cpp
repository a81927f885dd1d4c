// The Comfort page of the home settings: reached by taps, each switch stored at once and shown
// again after a restart, the text size applied to the open screen at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

struct ComfortHome {
    test::TestRuntime t;
    explicit ComfortHome(const std::vector<std::pair<std::string, StoredValue>>& saved = {}) {
        for (const auto& [k, v] : saved) t.store.setInt(k, v.i);
        t.store.setInt(SaveKeys::kTrainType, 1);
        registerHomeScene(t->scenes());
        registerLoadingScene(t->scenes());
        t->loadSceneNow("HomeScene");
        t.frames(2);
    }
    GameObject* obj(const std::string& name) { return t->findAny(name); }
    bool showing(const std::string& name) { return obj(name) && obj(name)->activeInHierarchy(); }
    // A finger on the key: only a shown, interactable key takes it.
    void tap(const std::string& name) {
        GameObject* o = obj(name);
        ASSERT_TRUE(o) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name << " is hidden";
        Rect r = o->getComponent<RectTransform>()->rect();
        ASSERT_EQ(t->ui().hitTest(r.center()), o) << name << " is covered";
        t->input().queuePointer({0, PointerEvent::Phase::Down, r.center()});
        t.frames(1);
        t->input().queuePointer({0, PointerEvent::Phase::Up, r.center()});
        t.frames(2);
    }
    std::string caption(const std::string& key) { return obj(key + "_Text")->getComponent<Label>()->text(); }
    // The size a label is drawn at (the card or key it is on may have grown with it).
    float size(const std::string& label) {
        GameObject* o = obj(label);
        auto* rt = o->getComponent<RectTransform>();
        rt->rect();  // lays the screen out
        return o->getComponent<Label>()->fontSize * rt->zoom();
    }
};

struct Switch {
    const char* button;
    const std::string* key;
    std::vector<int> stored;  // after each tap
    std::vector<const char*> shown;
};

TEST(ComfortSection, EverySwitchIsReachedByTapsStoredAtOnceAndShownAfterARestart) {
    const Switch switches[] = {
        {"comfortShapesBtn", &SaveKeys::kA11ySignalShapes, {1, 0}, {"ON", "OFF"}},
        {"comfortHandBtn", &SaveKeys::kA11yLeftHanded, {1, 0}, {"ON", "OFF"}},
        {"comfortTextBtn", &SaveKeys::kA11yTextScale, {125, 150, 100}, {"125%", "150%", "100%"}},
        {"comfortHapticsBtn", &SaveKeys::kA11yHaptics, {1, 0}, {"ON", "OFF"}},
        {"comfortMotionBtn", &SaveKeys::kA11yReducedMotion, {1, 0}, {"ON", "OFF"}},
    };
    ComfortHome h;
    h.tap("settingBtn");
    h.tap("comfortBtn");
    EXPECT_TRUE(h.showing("comfort"));
    EXPECT_FALSE(h.showing("setting"));
    for (const Switch& s : switches) {
        // Defaults: everything off, the text at 100 % (the headless device has no motor and
        // states no motion preference).
        EXPECT_EQ(h.caption(s.button), s.key == &SaveKeys::kA11yTextScale ? "100%" : "OFF") << s.button;
        EXPECT_FALSE(h.t.store.has(*s.key)) << s.button;
        for (std::size_t i = 0; i < s.stored.size(); ++i) {
            h.tap(s.button);
            EXPECT_EQ(h.t.store.getInt(*s.key), s.stored[i]) << s.button << " tap " << i;
            EXPECT_EQ(h.caption(s.button), s.shown[i]) << s.button << " tap " << i;
        }
        h.tap(s.button);  // leave it on (or at 125 %) for the restart
    }
    h.tap("comfortBackBtn");
    EXPECT_TRUE(h.showing("setting"));
    EXPECT_FALSE(h.showing("comfort"));

    ComfortHome again(h.t.store.entries());
    again.tap("settingBtn");
    again.tap("comfortBtn");
    for (const Switch& s : switches) EXPECT_EQ(again.caption(s.button), s.shown[0]) << s.button;
}

TEST(ComfortSection, TheBackKeyReturnsToTheSettingsPanel) {
    ComfortHome h;
    h.tap("settingBtn");
    h.tap("comfortBtn");
    h.t->input().queueKey(Key::Back, true);
    h.t.frames(1);
    h.t->input().queueKey(Key::Back, false);
    h.t.frames(1);
    EXPECT_FALSE(h.showing("comfort"));
    EXPECT_TRUE(h.showing("setting"));
}

TEST(ComfortSection, TheTextSizeGrowsTheOpenScreenAtOnce) {
    ComfortHome h;
    h.tap("settingBtn");
    h.tap("comfortBtn");
    const float title = h.size("comfortTitle"), hint = h.size("comfortShapesHint");
    h.tap("comfortTextBtn");  // 125 %
    h.tap("comfortTextBtn");  // 150 %
    EXPECT_GT(h.size("comfortTitle"), title * 1.2f);
    EXPECT_LE(h.size("comfortTitle"), title * 1.5f + 0.01f);
    EXPECT_GT(h.size("comfortShapesHint"), hint * 1.2f);
    h.tap("comfortTextBtn");  // back to 100 %
    EXPECT_FLOAT_EQ(h.size("comfortTitle"), title);
    EXPECT_FLOAT_EQ(h.size("comfortShapesHint"), hint);
}

// A size chosen in an earlier run applies to screens opened later, also to hidden ones.
TEST(ComfortSection, AStoredTextSizeGrowsPanelsWhenTheyOpen) {
    auto sizes = [](int scale) {
        ComfortHome h({{SaveKeys::kA11yTextScale, StoredValue::ofInt(scale)}});
        float subtitle = h.size("homeSubtitle");
        h.tap("settingBtn");
        h.tap("comfortBtn");
        return std::pair{subtitle, h.size("comfortTitle")};
    };
    auto [subtitle, title] = sizes(100);
    auto [subtitle150, title150] = sizes(150);
    EXPECT_GT(subtitle150, subtitle * 1.2f);
    EXPECT_GT(title150, title * 1.2f);
}

}  // namespace
}  // namespace ml
