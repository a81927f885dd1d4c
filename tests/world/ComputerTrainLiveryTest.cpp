/*
 * Builds a small two-line level for each of two train types and checks that the computer train's
 * coaches are painted differently from the player's. The level text is parsed into a definition,
 * from which the scene is built, and the finished objects are then told apart by name. The train
 * type is stored before the scene is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/MeshRenderer.h"
#include "scenes/LevelScene.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"
#include "world/SceneryDressing.h"
#include "world/levels/LevelFile.h"

namespace ml {
namespace {

// A passing computer train wears the country's other coach livery, never the player's.
TEST(ComputerTrainLivery, ItsCoachesReadApartFromThePlayersTrain) {
    const char* level = R"({"title": "Passing", "route": "100", "timer": 60, "train": {"coaches": 2},
      "lines": [{"id": "main", "start": [0, 0, 0], "heading": 0, "segments": [{"straight": 1500}]},
                {"id": "loop", "start": [6, 0, 0], "heading": 0, "segments": [{"straight": 1500}]}],
      "aiTrains": [{"line": "loop", "coaches": 2, "at": 200}]})";
    for (int country : {1, 2}) {
        test::TestRuntime t;
        t.store.setInt(SaveKeys::kTrainType, country);
        std::vector<std::string> errors;
        auto def = parseLevelText(level, "passing.json", errors);
        ASSERT_TRUE(def) << (errors.empty() ? "" : errors.front());
        Scene& s = t.scene("Passing", [d = *def](Scene& sc) { buildLevelScene(d, sc); });
        t.frames(2);
        const std::string players = country == 1 ? kIndiaCoachPaint : kPakistanCoachPaint;
        int computers = 0;
        for (auto& o : s.objects()) {
            auto* r = o->getComponent<MeshRenderer>();
            if (!r || r->mesh != "coach" || !r->material(1)) continue;
            // rfind with position 0 matches only at the start of the name, so it works as a
            // starts-with test.
            const bool mine = o->name().rfind("TrainCoach", 0) == 0;
            if (mine) {
                EXPECT_EQ(r->material(1)->texture, players);
            } else if (o->name() == "Coach") {
                ++computers;
                EXPECT_NE(r->material(1)->texture, players) << "country " << country;
                EXPECT_FALSE(r->material(1)->texture.empty());
            }
        }
        // The level asks for two computer coaches. Without this count the loop could find none and
        // still pass.
        EXPECT_EQ(computers, 2) << "country " << country;
    }
}

}  // namespace
}  // namespace ml
