// The comfort choices in a journey built from a level file: the left-handed HUD and the
// signal shapes on the lamps and the HUD's signal icon.
#include <gtest/gtest.h>

#include <string>

#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "scenes/LevelScenes.h"
#include "journey/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

// Builds Level0 from its level file and runs two frames, so each test starts from a laid-out
// journey. The optional key and value go into the store before the scene is built, so the builder
// and the first frames already see the choice; without a key the setting stays unstored.
struct Journey {
    test::GameRuntime t;
    Scene* scene = nullptr;
    explicit Journey(const std::string& key = "", int value = 0) {
        t.store.setInt(SaveKeys::kTrainType, 1);
        t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        if (!key.empty()) t.store.setInt(key, value);
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/levels/Level0.json", errors);
        EXPECT_TRUE(level) << (errors.empty() ? "" : errors[0]);
        LevelDef def = *level;
        // The lambda holds its own copy of the level definition, so the builder does not depend on
        // this constructor's local.
        scene = &t.scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        t.frames(2);
    }
    // A missing object is recorded as a failure and gives 0, so the remaining names are still
    // checked instead of a null pointer being followed.
    float centreX(const std::string& name) {
        GameObject* o = t->findAny(name);
        EXPECT_TRUE(o) << name;
        return o ? o->getComponent<RectTransform>()->rect().center().x : 0;
    }
    Rect rect(const std::string& name) { return t->findAny(name)->getComponent<RectTransform>()->rect(); }
};

TEST(ComfortHud, TheLeftHandedHudPutsThrottleAndBrakeOnTheLeftAndTurnsOnTheRight) {
    for (bool left : {false, true}) {
        Journey j(SaveKeys::kA11yLeftHanded, left ? 1 : 0);
        const float mid = j.t->ui().canvasSize.x / 2;
        // Comparing the side test with `left` covers both hands in one line: left-handed needs a
        // centre below `mid`, right-handed one at or beyond it. The steering loop below mirrors
        // this with the sign turned.
        for (const char* thumb : {"speedUpSlider", "AccClicked", "BreakClicked", "Exc_Percent_TXT"})
            EXPECT_EQ(j.centreX(thumb) < mid, left) << thumb << (left ? " left-handed" : " right-handed");
        for (const char* steer : {"LBtn", "RBtn", "LFT_RGT"})
            EXPECT_EQ(j.centreX(steer) > mid, left) << steer << (left ? " left-handed" : " right-handed");
        // The LEFT key stays the left one of the pair, the tutorial's pointers over them.
        EXPECT_LT(j.centreX("LBtn"), j.centreX("RBtn"));
        // The pointers are switched on and given a frame before their centres are measured against
        // the keys.
        for (const char* hand : {"leftHandObject", "rightHandObject"}) j.t->findAny(hand)->setActive(true);
        j.t.frames(1);
        EXPECT_NEAR(j.centreX("leftHandObject"), j.centreX("LBtn"), 40);
        EXPECT_NEAR(j.centreX("rightHandObject"), j.centreX("RBtn"), 40);
        // The tutorial names the side of the throttle.
        const std::string tutorial = j.t->findAny("tutorialText")->getComponent<Label>()->text();
        EXPECT_NE(tutorial.find(left ? "throttle on the left" : "throttle on the right"), std::string::npos);
    }
}

TEST(ComfortHud, DialogsStayWhereTheyAreForEitherHand) {
    // The rects are copied out of the two blocks, so the first journey is torn down before the
    // second one starts.
    Rect right, left;
    {
        Journey j;
        right = j.rect("popupBG4_Box");
    }
    {
        Journey j(SaveKeys::kA11yLeftHanded, 1);
        left = j.rect("popupBG4_Box");
    }
    EXPECT_FLOAT_EQ(left.x, right.x);
    EXPECT_FLOAT_EQ(left.y, right.y);
}

TEST(ComfortHud, SignalShapesMarkTheLampsAndTheHudIcon) {
    for (bool shapes : {false, true}) {
        Journey j(SaveKeys::kA11ySignalShapes, shapes ? 1 : 0);
        int red = 0, green = 0;
        for (auto& o : j.scene->objects()) {
            auto* m = o->getComponent<MeshRenderer>();
            // `rfind(prefix, 0) == 0` tests for a leading prefix: lamp meshes whose names start
            // with "Signal" are left out, and the rest are sorted by colour below.
            if (!m || m->mesh != "lamp" || o->name().rfind("Signal", 0) == 0) continue;
            const std::string& lens = m->material(0)->texture;
            if (o->name().rfind("RedLight_", 0) == 0) {
                ++red;
                EXPECT_EQ(lens, shapes ? "square" : "") << o->name();
            } else if (o->name().rfind("GreenLight_", 0) == 0) {
                ++green;
                EXPECT_EQ(lens, shapes ? "triangle" : "") << o->name();
            }
        }
        // Without this, a level with no matching lamps would pass, since the loop would check
        // nothing and 0 equals 0. Together the two lines also prove there are green lamps.
        EXPECT_GT(red, 0);
        EXPECT_EQ(red, green);
        GamePlayManager& gp = *GamePlayManager::instance;
        const std::string suffix = shapes ? "_shape" : "";
        EXPECT_EQ(gp.signalImg->sprite, "signal_stop" + suffix);
        EXPECT_EQ(gp.signalSprite.back(), "signal_go" + suffix);
        j.t.seconds(4.5);  // the start lights release the train: the icon turns to proceed
        EXPECT_EQ(gp.signalImg->sprite, "signal_go" + suffix);
    }
}

}  // namespace
}  // namespace ml
