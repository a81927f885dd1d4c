#pragma once
// The test level loaded on the headless runtime, with the first-run trains seeded,
// train 1 (top speed 70, brake 5) selected and the tutorial already dismissed.
#include <gtest/gtest.h>

#include <string>

#include "scenes/TestLevel.h"
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "motion/TrainScript.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"

namespace ml::test {

class JourneyTest : public ::testing::Test {
protected:
    GameRuntime t;
    static constexpr double kFps = 100;

    void SetUp() override {
        seedFirstRun(t.store);
        t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        t.store.setInt(SaveKeys::kTrainType, 1);
    }

    // Loads the level and runs its first frame (every start hook has run).
    void load() {
        t.scene(kTestLevelScene, buildTestLevel);
        t.frames(1, kFps);
    }
    // Loads the level and runs until just after "You May Proceed" (4 s of start lights).
    void loadAndRelease() {
        load();
        run(4.0);
        ASSERT_TRUE(gp().isTrainStart);
    }
    void run(double seconds) { t.frames(static_cast<int>(seconds * kFps + 0.5), kFps); }

    GamePlayManager& gp() { return *GamePlayManager::instance; }
    GeneralFunctions& hud() { return *GeneralFunctions::instance; }
    Slider& throttle() { return *gp().speedUpSlider; }
    GameObject& obj(const std::string& name) { return *t->findAny(name); }
    bool shown(const std::string& name) { return obj(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return obj(name).getComponent<Label>()->text(); }
    // Holds the train where it stands, so that speeds set by a test move nothing.
    void holdTrainStill() { obj("Train").getComponent<TrainScript>()->enabled = false; }
};

}  // namespace ml::test
