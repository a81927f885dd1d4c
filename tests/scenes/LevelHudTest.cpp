// The level HUD as a player sees it, on the 1280 x 720 reference canvas: keys big enough for a
// finger, widgets that do not cover each other, dialogs that hold their contents; and the
// driving views where a driver would look from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "journey/GeneralFunctions.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool inside(const Rect& inner, const Rect& outer) {
    const float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
           inner.y + inner.h <= outer.y + outer.h + e;
}
std::string show(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
           std::to_string(r.h) + ")";
}

struct LevelHudLayout : ::testing::Test {
    std::unique_ptr<test::GameRuntime> t = std::make_unique<test::GameRuntime>();
    Scene* scene = nullptr;

    void load(const std::string& file, int country = 1) {
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/" + file, errors);
        ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
        t->store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        t->store.setInt(SaveKeys::kTrainType, country);
        LevelDef def = *level;
        scene = &t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        t->frames(2);
    }
    // Lays the HUD out with `shown` active (hidden widgets have no place until shown).
    void layoutWith(const std::vector<GameObject*>& shown) {
        for (GameObject* o : shown) o->setActive(true);
        (*t)->ui().layout({scene});
    }
    Rect rectOf(GameObject& o) { return o.getComponent<RectTransform>()->rect(); }
    std::vector<GameObject*> childrenOf(const std::string& name) {
        std::vector<GameObject*> out;
        if (GameObject* p = scene->findAny(name))
            for (Transform* c : p->transform().children()) out.push_back(&c->gameObject());
        return out;
    }
};

// Every key of the HUD and of its dialogs, each dialog shown in turn, is a finger wide and on screen.
TEST_F(LevelHudLayout, EveryKeyIsAtLeastAFingerWideAndOnScreen) {
    load("levels/Level4.json");  // a race: the opponent's bar is there too
    const Rect screen{0, 0, 1280, 720};
    int keys = 0;
    for (const char* panel : {"", "popupBG2", "popupBG3", "popupBG4", "Tutorial_panel"}) {
        std::vector<GameObject*> shown;
        if (*panel) shown.push_back(scene->findAny(panel));
        layoutWith(shown);
        for (RectTransform* rt : (*t)->ui().drawList()) {
            GameObject& o = rt->gameObject();
            if (!o.getComponent<Button>() && !(o.getComponent<Slider>() && o.getComponent<Slider>()->interactable &&
                                               o.getComponent<Image>()->raycastTarget))
                continue;
            Rect r = rt->rect();
            EXPECT_GE(std::min(r.w, r.h), 48.0f) << o.name() << " " << show(r);
            EXPECT_TRUE(inside(r, screen)) << o.name() << " " << show(r);
            ++keys;
        }
        for (GameObject* o : shown) o->setActive(false);
    }
    EXPECT_GE(keys, 20);
}

// The details chart's figures stand level with the lines they name: 100 at its top, 0 at its foot.
TEST_F(LevelHudLayout, TheDetailsChartFiguresSitOnTheirLines) {
    load("levels/Level0.json");
    GameObject* panel = scene->findAny("debriefPanel");
    ASSERT_TRUE(panel);
    layoutWith({panel});
    Rect chart = rectOf(*scene->findAny("debriefChart"));
    Rect top = rectOf(*scene->findAny("debriefChartTop")), bottom = rectOf(*scene->findAny("debriefChartBottom"));
    EXPECT_NEAR(top.y + top.h / 2, chart.y, 1) << "100 at " << show(top) << ", the chart at " << show(chart);
    EXPECT_NEAR(bottom.y + bottom.h / 2, chart.y + chart.h, 1) << "0 at " << show(bottom);
    EXPECT_LE(rectOf(*scene->findAny("debriefChartCaption")).y + 28, top.y) << "the caption clears the 100";
}

// The driving HUD, with every widget that can appear shown at once: no two cover each other.
TEST_F(LevelHudLayout, DrivingWidgetsDoNotCoverEachOther) {
    load("levels/Level4.json");
    std::vector<GameObject*> widgets = childrenOf("HudRoot");
    for (GameObject* o : childrenOf("LevelCanvas"))
        if (o->name() != "HudRoot") widgets.push_back(o);
    // The tutorial pointers point at the turn keys on purpose.
    std::erase_if(widgets,
                  [](GameObject* o) { return o->name() == "leftHandObject" || o->name() == "rightHandObject"; });
    std::set<std::string> names;
    for (GameObject* o : widgets) names.insert(o->name());
    for (const char* must :
         {"speedPanel", "timePanel", "signalImg_BG_OBJ", "messageDisplayObject", "accuracyPanel", "pauseBtn",
          "Exc_Percent_TXT", "speedUpSlider", "AccClicked", "BreakClicked", "LBtn", "RBtn", "hornBtn", "lightBtn",
          "CameraBtn", "waitingObject", "routeProgress", "Train_Img", "LFT_RGT"})
        EXPECT_TRUE(names.count(must)) << must << " is not on the HUD canvas";
    layoutWith(widgets);

    const Rect screen{0, 0, 1280, 720};
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        Rect a = rectOf(*widgets[i]);
        EXPECT_TRUE(inside(a, screen)) << widgets[i]->name() << " " << show(a);
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            Rect b = rectOf(*widgets[j]);
            EXPECT_FALSE(overlap(a, b)) << widgets[i]->name() << " " << show(a) << " covers " << widgets[j]->name()
                                        << " " << show(b);
        }
    }
    // A slider's knob reaches out of its box by a little; it must clear its neighbours too.
    Rect throttle = rectOf(*scene->findAny("speedUpSlider"));
    float knob = throttle.w * 0.45f;
    Rect reach{throttle.x, throttle.y - knob, throttle.w, throttle.h + 2 * knob};
    for (const char* n : {"Exc_Percent_TXT", "AccClicked", "BreakClicked", "accuracyPanel", "pauseBtn"})
        EXPECT_FALSE(overlap(reach, rectOf(*scene->findAny(n)))) << "the throttle knob reaches " << n;
}

// Inside each dialog the title, texts and keys keep apart and stay in the box.
TEST_F(LevelHudLayout, DialogsHoldTheirContentsApart) {
    load("levels/Level0.json");
    for (const char* panel : {"popupBG2", "popupBG3", "popupBG4", "Tutorial_panel"}) {
        SCOPED_TRACE(panel);
        GameObject* p = scene->findAny(panel);
        ASSERT_TRUE(p);
        layoutWith({p});
        GameObject* box = scene->findAny(std::string(panel) + "_Box");
        ASSERT_TRUE(box);
        Rect boxRect = rectOf(*box);
        std::vector<GameObject*> parts;
        for (Transform* c : box->transform().children()) parts.push_back(&c->gameObject());
        // An empty star and the star that fills it share a place.
        std::erase_if(parts, [](GameObject* o) { return o->name().rfind("starSlot", 0) == 0; });
        for (GameObject* o : parts) o->setActive(true);
        (*t)->ui().layout({scene});
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Rect a = rectOf(*parts[i]);
            EXPECT_TRUE(inside(a, boxRect)) << parts[i]->name() << " " << show(a);
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(a, rectOf(*parts[j]))) << parts[i]->name() << " covers " << parts[j]->name();
        }
        p->setActive(false);
    }
}

// The cab view is taken from inside the cab of whichever engine the country shows, behind the
// windscreen and looking down the line; the chase view clears the coach roofs.
TEST_F(LevelHudLayout, DrivingViewsSitWhereADriverLooksFrom) {
    struct Cab {
        int country;
        float zMin, zMax, yMin, yMax;  // the cab's inside and the windscreen's height, train-local
    };
    for (Cab cab : {Cab{1, 4.4f, 6.8f, 2.92f, 4.04f}, Cab{2, 5.4f, 7.8f, 2.84f, 3.88f}}) {
        SCOPED_TRACE(cab.country == 1 ? "India" : "Pakistan");
        t.reset();  // one runtime at a time
        t = std::make_unique<test::GameRuntime>();
        load("levels/Level0.json", cab.country);
        GeneralFunctions* hud = GeneralFunctions::instance.get();
        ASSERT_TRUE(hud);
        ASSERT_GE(hud->variousTrainCamera.size(), 4u);
        Transform& train = scene->find("Train")->transform();
        auto local = [&](Camera* c) {
            return train.rotation().conjugate() * (c->transform().position() - train.position());
        };
        auto ahead = [&](Camera* c) { return dot(c->transform().forward(), train.forward()); };

        Vec3 eye = local(hud->variousTrainCamera[0].get());
        EXPECT_GT(eye.z, cab.zMin);
        EXPECT_LT(eye.z, cab.zMax);
        EXPECT_GT(eye.y, cab.yMin);
        EXPECT_LT(eye.y, cab.yMax);
        EXPECT_LT(std::abs(eye.x), 1.2f);  // inside the side walls
        EXPECT_GT(ahead(hud->variousTrainCamera[0].get()), 0.99f);

        Vec3 chase = local(hud->variousTrainCamera[1].get());
        EXPECT_LT(chase.z, 0.0f);  // behind the engine
        EXPECT_GT(chase.y, 9.0f);  // well over the coach roofs (4.5 m)
        EXPECT_GT(ahead(hud->variousTrainCamera[1].get()), 0.95f);

        Vec3 tunnel = local(hud->variousTrainCamera[2].get());
        EXPECT_GT(tunnel.z, 8.0f);  // ahead of the buffer beam: nothing of the train in view
        EXPECT_LT(tunnel.y, 4.0f);  // under the tunnel's roof
        EXPECT_GT(ahead(hud->variousTrainCamera[2].get()), 0.99f);
    }
}

// The tutorial names the controls the player has: the on-screen keys on a touch screen, the
// arrow keys on the desktop.
TEST_F(LevelHudLayout, TutorialNamesTheControlsOfTheDevice) {
    for (bool touch : {false, true}) {
        t->device.touchScreen = touch;
        load("tests/levels/journey.json");
        std::string text = scene->findAny("tutorialText")->getComponent<Label>()->text();
        EXPECT_EQ(text.find("arrow keys") != std::string::npos, !touch) << text;
        EXPECT_EQ(text.find("LEFT and RIGHT keys") != std::string::npos, touch) << text;
    }
}

}  // namespace
}  // namespace ml
