// The vehicles at a level crossing wait while its arms are down, drive on across the line once
// they are up and leave the road, and queue again when the crossing next closes.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "support/TestRuntime.h"
#include "trackside/CrossingTraffic.h"
#include "trackside/Crossing_Barrier.h"

namespace ml {
namespace {

TEST(CrossingTraffic, WaitsWhileClosedDrivesOnOnceOpenQueuesAgain) {
    test::TestRuntime t;
    GameObject *train = nullptr, *near = nullptr, *far = nullptr;
    t.scene("Level1", [&](Scene& s) {
        auto& crossing = s.create("Prop");  // the line runs along X, the road along Z
        auto& gate = crossing.addComponent<Crossing_Barrier>();
        auto& arm = s.create("BarrierArm", &crossing);
        gate.arms.emplace_back(&arm);
        train = &s.create("Train");
        train->transform().setPosition({-200, 0, 0});  // near enough to close the crossing
        train->transform().setRotation(Quat::euler(0, 90, 0));
        gate.trains = {train};
        auto& traffic = crossing.addComponent<CrossingTraffic>();
        traffic.gate = &gate;
        traffic.deckHalf = 15;
        traffic.roadEnd = 60;
        near = &s.create("WaitingVehicle");
        far = &s.create("WaitingVehicle");
        traffic.vehicles = {{near, 1, 1.5f, 8}, {far, 1, 1.5f, 14}};
    });
    auto z = [](GameObject* v) { return v->transform().position().z; };
    t.seconds(3);
    EXPECT_NEAR(z(near), 8, 0.01f) << "waiting at the lowered barrier";
    EXPECT_NEAR(z(far), 14, 0.01f) << "behind it";
    EXPECT_NEAR(near->transform().position().y, 0.55f, 0.01f) << "on the crossing's deck";

    train->transform().setPosition({140, 0, 0});  // past: the arms rise over two seconds
    t.seconds(2.4);
    EXPECT_LT(z(near), 7.5f) << "the front one moves off first";
    EXPECT_NEAR(z(far), 14, 0.01f) << "the next a moment later";
    t.seconds(2);
    EXPECT_LT(z(far), 13);
    EXPECT_LT(z(near), 0) << "across the line";
    t.seconds(20);
    EXPECT_FALSE(near->activeSelf()) << "gone at the road's end";
    EXPECT_FALSE(far->activeSelf());

    // The next train closes the crossing: new traffic queues at the barrier.
    train->transform().setPosition({-200, 0, 0});
    t.seconds(0.5);
    EXPECT_TRUE(near->activeSelf());
    EXPECT_NEAR(z(near), 8, 0.01f);
    EXPECT_NEAR(z(far), 14, 0.01f);
}

}  // namespace
}  // namespace ml
