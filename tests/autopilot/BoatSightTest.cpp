// What the driver sees of journey 3's boat: played by the autopilot in both countries, the
// boat sails inside the cab's windscreen for most of its passage, with no tree between the
// driver's eye and the boat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/Autopilot.h"
#include "scenes/TestLevel.h"
#include "scenes/LevelScenes.h"
#include "platform/render/MeshRenderer.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml::test {
namespace {

constexpr float kDeg = 3.14159265f / 180;
constexpr float kWindscreenHalfAngle = 30 * kDeg;  // the front windows seen from the seat
constexpr float kTreeRadius = 3.5f;                // a tree's crown, as drawn

// Distance on the ground plane from p to the nearest point of the segment a-b; height is ignored.
// From (0,0) to (10,0), the point (5,3) gives u = 0.5 and distance 3, while (-4,3) is clamped to
// the end a and gives 5. If a and b coincide, it is the distance to a.
float flatDistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    float u = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0;
    float ex = a.x + u * dx - p.x, ez = a.z + u * dz - p.z;
    return std::sqrt(ex * ex + ez * ez);
}

TEST(BoatSight, JourneyThreesBoatSailsInTheDriversViewInBothCountries) {
    for (int country : {1, 2}) {
        SCOPED_TRACE(country == 1 ? "India" : "Pakistan");
        TestRuntime t;
        GameManager::init();
        seedFirstRun(t.store);
        t.store.setInt(SaveKeys::kTrainType, country);
        t.store.setInt(SaveKeys::kSelectedTrain, country == 1 ? 1 : 4);
        t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        registerTestLevel(t->scenes());
        registerLevelScenes(t->scenes(), MAINLINE_SOURCE_DIR "/levels");
        GameManager::speed = 0;
        GameManager::isGameOver = false;
        GameManager::isTrainStop = false;
        GameManager::speedLimit = 50;
        GameManager::levelNo = 2;
        ASSERT_TRUE(t->loadSceneNow("Level2"));
        Scene& s = *t->activeScene();
        GameObject* boat = s.findAny("Boat");
        GameObject* pivot = s.findAny("Intiriar_CAMERA_Obj");
        ASSERT_TRUE(boat && pivot);
        ASSERT_FALSE(pivot->transform().children().empty());
        // The driver's eye is the pivot's first child, hence the check above that there is one.
        GameObject& cab = pivot->transform().children().front()->gameObject();
        // Tree positions are read once, before the drive, and used for every frame.
        std::vector<Vec3> trees;
        for (auto& o : s.objects())
            if (auto* m = o->getComponent<MeshRenderer>(); m && m->mesh == "tree")
                trees.push_back(o->transform().position());
        ASSERT_FALSE(trees.empty());

        Autopilot pilot(*t);
        Vec3 last = boat->transform().position();
        int sailing = 0, seen = 0, blocked = 0;
        for (int frame = 0; frame < 120 * 60 && !GameManager::isGameOver; ++frame) {
            pilot.beforeFrame();
            t->frame(1.0 / 60);
            Vec3 now = boat->transform().position();
            bool moved = std::fabs(now.x - last.x) + std::fabs(now.z - last.z) > 1e-3f;
            // Updated before the early exit, so movement is measured from one frame to the next
            // and not from the last frame that counted.
            last = now;
            if (!moved) continue;
            ++sailing;
            Vec3 eye = cab.transform().position(), ahead = cab.transform().forward(), to = now - eye;
            float a = std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z);
            // Brings the difference of two headings into the half turn either side of zero: 179
            // and -179 degrees differ by 358, which becomes 2.
            a = std::fabs(std::remainder(a, 2 * 3.14159265f));
            if (a > kWindscreenHalfAngle) continue;
            bool clear = true;
            for (Vec3 tree : trees) clear = clear && flatDistanceToSegment(tree, eye, now) > kTreeRadius;
            // Frames outside the windscreen reach neither counter but do count as sailing, so they
            // lower the share in clear view.
            ++(clear ? seen : blocked);
        }
        EXPECT_GT(sailing, 20 * 60) << "the boat sails for at least 20 s of the journey";
        // With 1200 sailing frames, more than 840 must be clear.
        EXPECT_GT(seen, sailing * 7 / 10)
            << seen << " of " << sailing << " sailing frames in clear view, " << blocked << " behind a tree";
    }
}

}  // namespace
}  // namespace ml::test
