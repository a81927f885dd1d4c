// The difficulty in the home scene: the settings row that chooses it, and the level map and
// journey card that show it.
#include <gtest/gtest.h>

#include "scenes/HomeScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

// Opens the home scene on a headless runtime and reads the difficulty from the labels a player
// sees. The store links the parts: the settings row writes the choice there, and the level map and
// journey card take their caption, time and expert stars from it. The journey limit is fixed at
// 130 s, so the times shown depend on the difficulty alone.
struct DifficultyMenu : ::testing::Test {
    test::GameRuntime t;
    void open() {
        t.store.setInt(SaveKeys::kTrainType, 1);
        // Every journey's own limit is 130 s, as journey 1's.
        registerHomeScene(t->scenes(), [](int) { return 130; });
        t->loadSceneNow("HomeScene");
        t.frames(2);
    }
    void press(const std::string& name) {
        GameObject* o = t->findAny(name);
        // A button that is missing or hidden fails here instead of being clicked, so a test can
        // only press what the player could.
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        o->getComponent<Button>()->click();
        t.frames(1);
    }
    std::string text(const std::string& name) { return t->findAny(name)->getComponent<Label>()->text(); }
};

TEST_F(DifficultyMenu, TheSettingsRowStepsThroughTheThreeAndSavesTheChoice) {
    open();
    press("settingBtn");
    t.seconds(0.5);
    EXPECT_EQ(text("difficultyButton_Text"), "STANDARD") << "never chosen";
    // Showing the default must not save it; only a press does.
    EXPECT_FALSE(t.store.has(SaveKeys::kDifficulty));
    const struct {
        int stored;
        const char* shown;
        const char* hint;
    } steps[] = {{2, "EXPERT", "Less time, double penalties, stops judged to the metre"},
                 {0, "RELAXED", "Twice the time; up to 9 over the limit goes unpunished"},
                 {1, "STANDARD", "Every journey as it was made"}};
    // The steps build on each other: from standard, 1, the presses go to 2, 0 and back to 1.
    for (auto s : steps) {
        press("difficultyButton");
        EXPECT_EQ(t.store.getInt(SaveKeys::kDifficulty), s.stored);
        EXPECT_EQ(text("difficultyButton_Text"), s.shown);
        EXPECT_EQ(text("difficultyHint"), s.hint);
    }
}

// From the limit of 130 s, relaxed shows twice that, 260 s or 04:20, and expert 104 s or 01:44,
// four fifths of it.
TEST_F(DifficultyMenu, TheMapAndTheJourneyCardShowTheDifficulty) {
    const struct {
        int stored;
        const char* map;
        const char* caption;
        const char* time;
    } cases[] = {{1, "DIFFICULTY: STANDARD", "JOURNEY TIME", "02:10"},
                 {0, "DIFFICULTY: RELAXED", "RELAXED TIME", "04:20"},
                 {2, "DIFFICULTY: EXPERT - best here: 2 stars", "EXPERT TIME", "01:44"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        t.store.setInt(SaveKeys::kDifficulty, c.stored);
        // The expert stars are stored for every row, but only the expert row may show them.
        t.store.setInt("levelNo0totalStar_EXPERT", 2);
        // Loads the scene anew after the store is set, so each row starts from its own difficulty.
        open();
        t->findAny("levelSelection")->setActive(true);
        t.frames(1);
        EXPECT_EQ(text("mapDifficulty"), c.map);
        EXPECT_EQ(text("journeyTimeCaption"), c.caption);
        EXPECT_EQ(text("totalTimeDisplay"), c.time);
    }
    // An expert journey not yet completed on expert says so.
    GameManager::levelNo = 1;
    t.frames(1);
    EXPECT_EQ(text("mapDifficulty"), "DIFFICULTY: EXPERT - not yet completed here");
}

}  // namespace
}  // namespace ml
