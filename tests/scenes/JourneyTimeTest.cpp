// The level map's journey time is the limit the journey really has.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenes/GameScenes.h"
#include "world/levels/LevelFile.h"
#include "scenes/LevelScenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

// Clicks through from the home scene to the level map, then selects levels 0 to 11 in turn and
// compares the time shown with the timer loaded from that level's own file.
TEST(LevelMapJourneyTime, IsTheLimitOfTheJourneysOwnFile) {
    test::GameRuntime t;
    registerGameScenes(t->scenes());
    t->loadSceneNow("HomeScene");
    t.frames(2);
    for (const char* key : {"indiaBtn", "playMenuBtn", "Next_BT"}) {  // to the level map
        t->findAny(key)->getComponent<Button>()->click();
        t.seconds(0.5);
    }
    for (int n = 0; n <= 11; ++n) {
        std::vector<std::string> errors;
        auto level = loadLevelFile(defaultLevelsDir() + "/Level" + std::to_string(n) + ".json", errors);
        ASSERT_TRUE(level) << n;
        char want[16];
        // Whole seconds become zero-padded minutes and seconds: a timer of 150 gives 2 and 30, so
        // "02:30".
        std::snprintf(want, sizeof want, "%02d:%02d", level->timer / 60, level->timer % 60);
        GameManager::levelNo = n;
        // The level number was set directly, without a click, so a frame must run before the label
        // is read.
        t.frames(1);
        EXPECT_EQ(t->findAny("totalTimeDisplay")->getComponent<Label>()->text(), want) << "journey " << n + 1;
    }
}

}  // namespace
}  // namespace ml
