// Trigger volumes: one report per crossing to both objects, and the broad
// phase agreeing with a brute-force check on random layouts.
#include <gtest/gtest.h>

#include <random>

#include "platform/Behaviour.h"
#include "platform/TriggerVolume.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Keeps each report with the other object's name in order of arrival, so tests can check both how
// many came and in what sequence.
struct Reports : Behaviour {
    std::vector<std::string> seen;
    void onTriggerEnter(GameObject& o) override { seen.push_back("enter:" + o.name()); }
    void onTriggerStay(GameObject& o) override { seen.push_back("stay:" + o.name()); }
    void onTriggerExit(GameObject& o) override { seen.push_back("exit:" + o.name()); }
    int count(const std::string& s) const { return static_cast<int>(std::count(seen.begin(), seen.end(), s)); }
};

TEST(Triggers, EnterStayLeaveOncePerCrossingToBothObjects) {
    test::TestRuntime t;
    Reports* marker = nullptr;
    Reports* train = nullptr;
    t.scene("S", [&](Scene& s) {
        GameObject& m = s.create("120");
        m.transform().setPosition({0, 0, 10});
        m.addComponent<TriggerVolume>(TriggerVolume::Spec{TriggerVolume::Shape::Box, {}, {2, 2, 2}});
        marker = &m.addComponent<Reports>();
        GameObject& tr = s.create("Train");
        TriggerVolume::Spec spec;
        spec.shape = TriggerVolume::Shape::Sphere;
        spec.radius = 1;
        // Only the train is marked as moving; one moving volume in a pair is enough for both
        // objects to get reports.
        spec.moving = true;
        tr.addComponent<TriggerVolume>(spec);
        train = &tr.addComponent<Reports>();
    });
    GameObject& tr = train->gameObject();
    // Drive through the marker twice, 0.5 units a frame.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass starts by jumping from z = 20 back to 0. Both places lie clear of the
        // marker and no frame runs in between, so the jump adds no crossing.
        for (float z = 0; z <= 20; z += 0.5f) {
            tr.transform().setPosition({0, 0, z});
            t.frames(1);
        }
    }
    // Each listener is paired with the name of the opposite object, since that is the name its
    // reports carry.
    for (auto [who, other] : {std::pair{marker, "Train"}, std::pair{train, "120"}}) {
        EXPECT_EQ(who->count(std::string("enter:") + other), 2);
        EXPECT_EQ(who->count(std::string("exit:") + other), 2);
        EXPECT_GT(who->count(std::string("stay:") + other), 4);
    }
    // Reports of one crossing come in order: enter, stays, leave.
    ASSERT_FALSE(marker->seen.empty());
    EXPECT_EQ(marker->seen.front(), "enter:Train");
    EXPECT_EQ(marker->seen.back(), "exit:Train");
}

TEST(Triggers, BroadPhaseFindsWhatABruteForceCheckFinds) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The seed fixes the layout only for a given compiler and standard library: mt19937 is
        // exactly specified, but the float distribution and the order in which function arguments
        // are evaluated are not.
        std::mt19937 rng(seed);
        auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        test::TestRuntime t;
        std::vector<GameObject*> movers;
        t.scene("S", [&](Scene& s) {
            // Gives 200 to 399 fixed volumes. The six indices after them become the movers.
            int statics = 200 + static_cast<int>(rng() % 200);
            for (int i = 0; i < statics + 6; ++i) {
                bool moving = i >= statics;
                GameObject& o = s.create(moving ? "Mover" : "Marker");
                o.transform().setPosition({uni(-150, 150), uni(-5, 5), uni(-150, 150)});
                o.transform().setRotation(Quat::euler(uni(0, 360), uni(0, 360), uni(0, 360)));
                TriggerVolume::Spec spec;
                spec.moving = moving;
                if (rng() % 3 == 0) {
                    spec.shape = TriggerVolume::Shape::Sphere;
                    spec.radius = uni(0.2f, 8);
                } else {
                    // Movers can be up to 40 long, against 12 for fixed volumes, so the search
                    // also has to handle volumes that cover many cells.
                    spec.size = {uni(0.2f, moving ? 40.0f : 12.0f), uni(0.2f, 6), uni(0.2f, 12)};  // some span cells
                }
                // An offset centre combined with a random rotation makes the volume's real
                // position differ from its object's, which a search by object position alone would
                // miss.
                spec.center = {uni(-1, 1), 0, uni(-1, 1)};
                o.addComponent<TriggerVolume>(spec);
                if (moving) movers.push_back(&o);
            }
        });
        for (int step = 0; step < 25; ++step) {
            for (GameObject* m : movers) {
                Vec3 p = m->transform().position();
                // Each step shifts a mover by up to 9 units in x and z with no limit at the edge,
                // so movers may leave the ±150 square the layout started in.
                m->transform().setPosition({p.x + uni(-9, 9), p.y, p.z + uni(-9, 9)});
                m->transform().setRotation(Quat::euler(0, uni(0, 360), 0));
            }
            // The frame has to run first so that the index takes in the new positions; both pair
            // lists are then read for the same state.
            t.frames(1);
            auto& index = t.runtime->activeScene()->triggers();
            // A mismatch ends the whole test, not just this layout, and the trace names the seed
            // and step to repeat.
            ASSERT_EQ(index.currentPairs(), index.bruteForcePairs()) << "step " << step;
        }
    }
}

TEST(Triggers, BruteForceCheckItselfSeesOverlaps) {
    // Guards the comparison above: two overlapping volumes make one pair.
    test::TestRuntime t;
    t.scene("S", [&](Scene& s) {
        // Both objects stay at the default position, so their volumes overlap from the first
        // frame.
        s.create("A").addComponent<TriggerVolume>();
        TriggerVolume::Spec spec;
        spec.moving = true;
        s.create("B").addComponent<TriggerVolume>(spec);
    });
    t.frames(1);
    // The expected count is 1, not 2: a pair is listed once, not once for each of its objects.
    EXPECT_EQ(t.runtime->activeScene()->triggers().bruteForcePairs().size(), 1u);
    EXPECT_EQ(t.runtime->activeScene()->triggers().currentPairs().size(), 1u);
}

}  // namespace
}  // namespace ml
