// The life around the line in the shipped journeys: people on every platform, a flag, a
// windmill and blinking mast lamps, placed clear of the rails, and each one moving.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenes/GameScenes.h"
#include "platform/render/Animation.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "scenery/Character_Animation.h"
#include "scenery/Image_Open_Close.h"
#include "scenery/MoveObject.h"
#include "scenery/Rotate_OBJ.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"
#include "support/SceneQueries.h"

namespace ml {
namespace {

using test::named;

// The nearest rail waypoint to `p`, in metres on the ground.
float railDistance(Scene& s, Vec3 p) {
    // Distances are taken to the rail line's child waypoints and not to the track between them, so
    // a point beside a gap measures slightly too far. Height is ignored. A scene without any rail
    // line yields 1e9.
    float best = 1e9f;
    for (auto& o : s.objects()) {
        auto* r = o->getComponent<MeshRenderer>();
        if (!r || r->mesh != mesh::kRailLine) continue;
        for (Transform* c : o->transform().children()) {
            Vec3 q = c->position();
            best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
        }
    }
    return best;
}

TEST(Ambience, EveryJourneyHasPeopleOnItsPlatformsAndAFlagWindmillAndMastLampsClearOfTheRails) {
    // Each journey gets its own runtime, so no object or setting of one level can affect the next.
    for (int n = 0; n < 12; ++n) {
        test::GameRuntime t;
        t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        // The scenes have to be registered before one can be loaded by name.
        registerGameScenes(t->scenes());
        const std::string name = "Level" + std::to_string(n);
        t->loadSceneNow(name);
        t.frames(2);
        Scene& s = *t->activeScene();

        // People stand on each platform: children of the station, with a pose to play.
        std::size_t platforms = 0;
        for (auto& o : s.objects()) {
            // A station is recognised by having a child named Platform, and its people are looked
            // for among its direct children.
            if (!o->findChild("Platform")) continue;
            ++platforms;
            std::vector<Character_Animation*> people;
            for (Transform* c : o->transform().children())
                if (auto* ch = c->gameObject().getComponent<Character_Animation>()) people.push_back(ch);
            EXPECT_GE(people.size(), 4u) << name << " station " << o->name();
            for (Character_Animation* ch : people) {
                auto* anim = ch->gameObject().getComponent<Animation>();
                ASSERT_TRUE(anim) << name;
                EXPECT_FALSE(anim->current().empty()) << name << ": a character plays no clip";
                EXPECT_EQ(ch->gameObject().getComponent<MeshRenderer>()->mesh, mesh::kFigure);
            }
        }
        // Without this, a journey with no platform would skip the loop above and pass unexamined.
        EXPECT_GT(platforms, 0u) << name;

        std::vector<GameObject*> flags = named(s, "Flag"), rotors = named(s, "WindmillRotor"),
                                 lamps = named(s, "MastLamp");
        EXPECT_EQ(flags.size(), 1u) << name;
        EXPECT_EQ(rotors.size(), 1u) << name;
        EXPECT_GE(lamps.size(), 1u) << name;
        // The fixed roots are measured, not the parts that move, so the result does not depend on
        // the moment at which it is taken.
        for (const char* root : {"FlagMast", "Windmill", "LampMast"})
            for (GameObject* o : named(s, root))
                EXPECT_GT(railDistance(s, o->transform().position()), 5) << name << ": " << root << " on the rails";
    }
}

TEST(Ambience, TheFlagSwaysTheWindmillTurnsTheLampBlinksAndTheWalkerPaces) {
    test::GameRuntime t;
    t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
    registerGameScenes(t->scenes());
    t->loadSceneNow("Level2");
    t.frames(2);
    Scene& s = *t->activeScene();
    GameObject* flag = named(s, "Flag").at(0);
    GameObject* rotor = named(s, "WindmillRotor").at(0);
    GameObject* lamp = named(s, "MastLamp").at(0);
    GameObject* walker = nullptr;
    // If several characters walk, the last one in the scene's order is used.
    for (auto& o : s.objects())
        if (auto* ch = o->getComponent<Character_Animation>(); ch && ch->Walk) walker = o.get();
    ASSERT_TRUE(walker);

    // The starting pose is taken after the two opening frames, so the movement measured covers
    // just the loop below.
    const Vec3 walkerFrom = walker->transform().position();
    const Quat rotorFrom = rotor->transform().localRotation;
    float flagMin = 1e9f, flagMax = -1e9f;
    bool lampOn = false, lampOff = false;
    // The flag and the lamp go back and forth, so comparing a start with an end could miss their
    // movement. The loop keeps the flag's extremes and notes both lamp states instead.
    for (int i = 0; i < 120; ++i) {
        t.frames(1);
        float x = flag->transform().localPosition.x;
        flagMin = std::min(flagMin, x), flagMax = std::max(flagMax, x);
        bool on = lamp->getComponent<RawImage>()->enabled;
        lampOn = lampOn || on, lampOff = lampOff || !on;
    }
    EXPECT_GT(flagMax - flagMin, 0.05f) << "the flag hangs still";
    EXPECT_LT(flagMax - flagMin, 0.5f) << "the flag flutters, it does not wander";
    EXPECT_TRUE(lampOn && lampOff) << "the mast lamp does not blink";
    EXPECT_FALSE(rotor->transform().localRotation == rotorFrom) << "the windmill stands still";
    Vec3 d = walker->transform().position() - walkerFrom;
    // 120 frames at 60 a second are 2 seconds, and 2 m/s then gives 4 m. This is the straight
    // distance from start to end, so a walker that turned round within that time would fall short
    // of it.
    EXPECT_NEAR(std::hypot(d.x, d.z), 4, 0.2) << "two seconds of pacing at 2 m/s";
}

}  // namespace
}  // namespace ml
