/*
 * Dresses a small stand-alone train for several stored choices and reads the result back from the
 * engine's materials. The choice goes into the store before the scene is built, because
 * dressPlayerTrain runs during the build.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/MeshRenderer.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"
#include "world/SceneryDressing.h"
#include "world/Shapes.h"
#include "world/meshes/MeshKinds.h"

namespace ml {
namespace {

// The selected train is its own engine (the paint slot names which of the country's engines),
// and under the wire the engine's pantograph is up.
TEST(TrainDressing, TheSelectedTrainsEngineAndItsPantographUnderTheWire) {
    // `model` is the number expected in the paint material's floatProperty.
    struct Case {
        int trainType, selected;
        bool electrified;
        const char* engine;  // the engine model that draws
        float model;
    };
    // The number restarts at 0 for each train type: trains 1 to 3 of type 1 give 0 to 2, and
    // trains 4 and 6 of type 2 give 0 and 2.
    const Case cases[] = {
        {1, 1, false, "TrainEngine0", 0}, {1, 2, true, "TrainEngine0", 1},  {1, 3, false, "TrainEngine0", 2},
        {2, 4, true, "TrainEngine1", 0},  {2, 6, false, "TrainEngine1", 2},
    };
    for (const Case& c : cases) {
        test::TestRuntime t;
        t.store.setInt(SaveKeys::kTrainType, c.trainType);
        t.store.setInt(SaveKeys::kSelectedTrain, c.selected);
        Scene& s = t.scene("Dress", [&](Scene& sc) {
            GameObject& train = sc.create("Train");
            GameObject& model = sc.create("EngineModel", &train);
            addShape(model, mesh::kEngineIndia, {3, 4, 16}, Color{0.2f, 0.2f, 0.22f, 1});
            PlayerTrainParts parts;
            parts.train = &train;
            parts.engineModel = &model;
            parts.electrified = c.electrified;
            dressPlayerTrain(sc, parts);
        });
        t.frames(2);
        SCOPED_TRACE("train " + std::to_string(c.selected));
        auto* r = s.findAny(c.engine)->getComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->material(1));
        EXPECT_EQ(r->material(1)->floatProperty, c.model);
        // Compared both ways: without the wire the value must stay below 0.5.
        EXPECT_EQ(r->material(0)->floatProperty >= 0.5f, c.electrified);
    }
}

}  // namespace
}  // namespace ml
