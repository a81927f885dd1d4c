// The completion panel's Double XP offer in a real level scene, with the house ads as the SDK:
// the offer belongs to the video its own tap put on screen, and to no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "platform/ui/Button.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {
namespace {

struct DoubleXpOffer : ::testing::Test {
    test::AdsRuntime t;
    Scene* scene = nullptr;

    void SetUp() override {
        GameManager::resetToInitialValues();
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/levels/Level0.json", errors);
        ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
        t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        t.store.setInt(SaveKeys::kTrainType, 1);
        LevelDef def = *level;
        t.runtime->scenes().add("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        t.runtime->loadSceneNow("Level0");
        scene = t.runtime->activeScene();
        t.seconds(0.6);  // the first video has loaded
        // The journey is done: its XP paid, the panel up.
        GameManager::Lvl_XP = 1000;
        t.store.setInt(SaveKeys::kTotalXp, 1000);
        scene->findAny("popupBG3")->setActive(true);
        t.frames(1);
    }
    void TearDown() override { GameManager::resetToInitialValues(); }

    int xp() { return t.store.getInt(SaveKeys::kTotalXp); }
    bool offerUsable() { return scene->findAny("BT_DoubleXP")->getComponent<Button>()->interactable; }
};

// A tap that shows no video (offline) leaves the offer as it was: a video shown later for
// something else pays its own 500 and no doubling.
TEST_F(DoubleXpOffer, ATapThatShowedNoVideoLeavesTheOfferUnused) {
    t.device.online = false;
    t.tap("BT_DoubleXP");
    ASSERT_FALSE(t.visible("HouseAd_Rewarded"));
    t.device.online = true;
    ASSERT_TRUE(FBAds::instance->ShowRewardedVideo());  // another video, as the garage asks for
    t.frames(2);
    ASSERT_TRUE(t.visible("HouseAd_Rewarded"));
    t.seconds(6);  // to its end
    EXPECT_FALSE(t.visible("HouseAd_Rewarded"));
    EXPECT_EQ(xp(), 1500);
    EXPECT_EQ(GameManager::Lvl_XP, 1000);
    EXPECT_TRUE(offerUsable());

    // The offer's own video, once it has loaded, pays the doubling.
    t.seconds(0.6);
    t.tap("BT_DoubleXP");
    ASSERT_TRUE(t.visible("HouseAd_Rewarded"));
    t.seconds(6);
    EXPECT_EQ(xp(), 1500 + 500 + 1000);
    EXPECT_EQ(GameManager::Lvl_XP, 2000);
    EXPECT_FALSE(offerUsable());
}

}  // namespace
}  // namespace ml
