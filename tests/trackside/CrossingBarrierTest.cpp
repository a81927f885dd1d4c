// The crossing's arms come down before a train reaches the road and rise after it has passed.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "support/TestRuntime.h"
#include "trackside/Crossing_Barrier.h"

namespace ml {
namespace {

TEST(CrossingBarrier, DownBeforeTheTrainUpAfterIt) {
    test::TestRuntime t;
    Crossing_Barrier* gate = nullptr;
    GameObject *arm = nullptr, *train = nullptr, *other = nullptr;
    t.scene("Level1", [&](Scene& s) {
        auto& crossing = s.create("Prop");  // the line runs along X, the road along Z
        gate = &crossing.addComponent<Crossing_Barrier>();
        arm = &s.create("BarrierArm", &crossing);
        arm->transform().localPosition = {-4.6f, 1.2f, -4.5f};
        gate->arms.emplace_back(arm);
        train = &s.create("Train");
        train->transform().setPosition({-600, 0, 0});
        train->transform().setRotation(Quat::euler(0, 90, 0));  // running towards +X
        other = &s.create("AITrain");                           // on a line 60 m away
        other->transform().setPosition({-50, 0, 60});
        other->transform().setRotation(Quat::euler(0, 90, 0));
        gate->trains = {train, other};
    });
    // The arm's tip: up while raised, level across the road while down.
    auto tipUp = [&] { return (arm->transform().rotation() * Vec3{1, 0, 0}).y; };
    t.seconds(0.5);
    EXPECT_GT(tipUp(), 0.95f) << "no train near: the arms stand up (the other line's train does not count)";
    for (auto [x, down] : {std::pair{-300.0f, false}, {-200.0f, true}, {0.0f, true}, {80.0f, true}, {140.0f, false}}) {
        train->transform().setPosition({x, 0, 0});
        t.seconds(2.5);
        if (down)
            EXPECT_NEAR(tipUp(), 0, 0.02f) << "train at " << x;
        else
            EXPECT_GT(tipUp(), 0.95f) << "train at " << x;
    }
    // A train running the other way closes it as it comes.
    train->transform().setPosition({150, 0, 0});
    train->transform().setRotation(Quat::euler(0, -90, 0));
    t.seconds(2.5);
    EXPECT_NEAR(tipUp(), 0, 0.02f);
}

}  // namespace
}  // namespace ml
