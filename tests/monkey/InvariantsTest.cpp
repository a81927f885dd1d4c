/*
 * Steps a small scene frame by frame and hands its events and state to an Invariants object, which
 * names the first rule broken. Fixture owns both the scene and the checker and moves them together
 * through frames(). The tests show that harmless play stays silent, that a planted fault is
 * reported under its own rule, and that a long pause is accepted. Faults are planted between two
 * calls of frames(), so the next frame is the first in which the checker can see them.
 */
#include <gtest/gtest.h>

#include "app/monkey/Invariants.h"
#include "platform/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Flips its object's active flag every frame while the back key is held: a back
// rule that reads the held key instead of the press.
struct FlipWhileBackHeld : Behaviour {
    // Must be set before the back key goes down, because update() uses it without a null test.
    GameObject* panel = nullptr;
    // True flips once per press; false flips on each frame of a hold, which is the fault the
    // "back-once" case relies on.
    bool once = false;
    void update() override {
        if (once ? rt().input().getKeyDown(Key::Back) : rt().input().getKey(Key::Back))
            panel->setActive(!panel->activeSelf());
    }
};

// A small journey screen: the HUD with one button, a pause panel and a dialog panel.
struct Fixture {
    test::TestRuntime t;
    GameObject* pause = nullptr;
    GameObject* dialog = nullptr;
    GameObject* button = nullptr;
    FlipWhileBackHeld* flip = nullptr;
    std::unique_ptr<Invariants> rules;

    // The profile goes both into the store and to the checker as the starting progress. Only the
    // int part of a value is stored, so a case can start from int keys only.
    explicit Fixture(std::vector<std::pair<std::string, StoredValue>> profile = {}) {
        for (auto& [key, v] : profile) t.store.setInt(key, v.i);
        t.scene("Level0", [&](Scene& s) {
            GameObject& canvas = s.create("LevelCanvas");
            canvas.addComponent<Canvas>();
            canvas.addComponent<RectTransform>().stretch();
            s.create("speedUpSlider", &canvas);
            button = &s.create("pauseBtn", &canvas);
            button->addComponent<RectTransform>().place({0, 0}, {0, 0}, {100, 100}, {0, 0});
            button->addComponent<Image>();
            button->addComponent<Button>();
            for (auto [name, slot] : {std::pair{"popupBG4", &pause}, std::pair{"exitPanel", &dialog}}) {
                GameObject& p = s.create(name, &canvas);
                p.addComponent<RectTransform>().place({0, 0}, {500, 300}, {200, 200}, {0, 0});
                p.addComponent<Image>();
                s.create(std::string(name) + "_Box", &p).addComponent<RectTransform>();
                p.setActive(false);
                *slot = &p;
            }
            flip = &s.create("flipper").addComponent<FlipWhileBackHeld>();
            flip->panel = dialog;
        });
        rules = std::make_unique<Invariants>(*t, profile);
        rules->sceneActivated(*t->activeScene());
    }
    // Frames of 1/60 s; the first rule broken, if any.
    std::optional<BrokenRule> frames(int n) {
        for (int i = 0; i < n; ++i) {
            t.frames(1);
            // Events go in ahead of afterFrame(), so a frame is judged together with what it
            // emitted. Clearing them afterwards keeps an event from being delivered again in the
            // next frame.
            for (auto& e : t.events) rules->onEvent(e);
            t.events.clear();
            if (auto b = rules->afterFrame(t->time().unscaledTime)) return b;
        }
        return std::nullopt;
    }
};

TEST(Invariants, AQuietScreenBreaksNoRule) {
    Fixture f;
    f.t->input().queueKey(Key::Back, true);
    f.flip->once = true;  // a back rule that acts on the press alone
    EXPECT_FALSE(f.frames(6));
    // Let go and pressed again within one frame: a second press, a second step.
    f.t->input().queueKey(Key::Back, false);
    f.t->input().queueKey(Key::Back, true);
    EXPECT_FALSE(f.frames(6));
    // Two presses make two flips, from hidden to shown and back. If the release and press within
    // one frame were merged into the hold, the panel would still be showing.
    EXPECT_FALSE(f.dialog->activeSelf());
    f.t->input().queueKey(Key::Back, false);
    EXPECT_FALSE(f.frames(400));
}

TEST(Invariants, EachRuleCatchesItsFault) {
    struct Case {
        const char* rule;
        std::function<void(Fixture&)> fault;
        std::vector<std::pair<std::string, StoredValue>> profile = {};
    };
    const Case cases[] = {
        {"ad-cards",
         [](Fixture& f) {
             for (int i = 0; i < 2; ++i) f.t->persistentScene().create("HouseAd_Interstitial");
         }},
        {"pause-time", [](Fixture& f) { f.pause->setActive(true); }},  // shown, but the time scale stays 1
        {"back-once", [](Fixture& f) { f.t->input().queueKey(Key::Back, true); }},
        {"journey-ends",
         [](Fixture& f) {
             f.t->events().emit("completed", {{"stars", 3}});
             f.t->events().emit("gameOver", {{"text", "Time Over"}});
         }},
        {"xp", [](Fixture& f) { f.t->store().setInt("TOTAL_XP", -100); }},
        {"progress-lowered",
         [](Fixture& f) { f.t->store().setInt("TRAIN_2_BUY", 0); },
         {{"TRAIN_2_BUY", StoredValue::ofInt(1)}}},
        {"key-type", [](Fixture& f) { f.t->store().setFloat("TOTAL_XP", 5.5f); }},
        {"no-way-out", [](Fixture& f) { f.button->setActive(false); }},
    };
    for (const Case& c : cases) {
        Fixture f(c.profile);
        EXPECT_FALSE(f.frames(2)) << c.rule;
        c.fault(f);
        // 400 frames are about 6.7 s, which leaves time for a rule that needs more than one frame
        // to decide. The quiet test runs just as long without a report.
        auto broken = f.frames(400);
        ASSERT_TRUE(broken) << c.rule;
        EXPECT_EQ(broken->rule, c.rule) << broken->detail;
    }
}

TEST(Invariants, ThePausedJourneyMayStandStillAsLongAsItLikes) {
    Fixture f;
    f.pause->setActive(true);
    // The scale has to be 0 before the next frame, since a shown panel with a scale of 1 is the
    // "pause-time" fault. The way back likewise changes both before a frame runs.
    f.t->time().timeScale = 0;
    EXPECT_FALSE(f.frames(120));
    f.pause->setActive(false);
    f.t->time().timeScale = 1;
    EXPECT_FALSE(f.frames(120));
}

}  // namespace
}  // namespace ml
