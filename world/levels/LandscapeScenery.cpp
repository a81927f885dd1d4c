/*
 * Dresses a level's built scene with what its landscape and time of day call for, all from
 * addLandscapeScenery(). One SceneryRoom is shared by the town, the countryside and the scatter:
 * the placers here ask it for a free spot, take the spot and then create the object, so earlier
 * steps get the better places. Platform lamps go by the stations alone and do not ask. Sizes, gaps
 * and offsets are drawn from counted seeds. Trees and signal lights already in the scene are
 * changed in place, before the countryside comes in.
 */
#include "world/levels/LandscapeScenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "world/Shapes.h"
#include "world/levels/CountrysideScenery.h"
#include "world/levels/SceneryRoom.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"

namespace ml::levels {

namespace {

// Small deterministic draws, so that a journey looks the same on every run.
float draw(unsigned n) { return hashUnit(n); }

using Room = SceneryRoom;

// `at` is in the parent's frame, and a box is centred on it: a part of height h that stands on the
// parent's origin needs y = h / 2. The returned object lets callers turn it or change its
// material.
GameObject& piece(Scene& s, const char* name, GameObject* parent, Vec3 at, Vec3 size, Color c,
                  std::string_view kind = mesh::kBox) {
    GameObject& o = s.create(name, parent);
    o.transform().localPosition = at;
    addShape(o, kind, size, c);
    return o;
}

// A lamp on a post, its lens facing +Z of `parent`; lit at night.
void lampPost(Scene& s, GameObject& parent, float height, bool night, Color light) {
    piece(s, "LampPostPole", &parent, {0, height / 2, 0}, {0.18f, height, 0.18f}, {0.25f, 0.26f, 0.28f, 1});
    // The arm is 1.1 m long and centred 0.5 m out, so it ends at 1.05 m, right over the lens.
    piece(s, "LampPostArm", &parent, {0, height, 0.5f}, {0.12f, 0.12f, 1.1f}, {0.25f, 0.26f, 0.28f, 1});
    GameObject& lamp = s.create("PostLamp", &parent);
    lamp.transform().localPosition = {0, height - 0.15f, 1.05f};
    // By day the lens is only a pale disc.
    addShape(lamp, mesh::kLamp, {0.45f, 0.45f, 0.45f}, night ? light : Color{0.6f, 0.6f, 0.56f, 1});
    if (!night) return;
    auto& halo = lamp.addComponent<Halo>();
    halo.color = light;
    halo.size = 2.2f;
    auto& l = lamp.addComponent<Light>();
    l.kind = Light::Kind::Point;
    l.color = light;
    l.intensity = 0.9f;
    l.range = 18;
}

// A positive `side` turns back by 90 degrees, otherwise forward: at heading 30, side 1 gives -60
// and side -1 gives 120, so that +Z points across to the track from either side.
Quat facingLine(float heading, float side) {
    return Quat::euler(0, heading + (side > 0 ? -90.0f : 90.0f), 0);
}

// Lamps along the back of every platform, facing the line.
void platformLamps(Scene& s, const TrackPath& main, const LevelDef& level, bool night) {
    const Color warm{1.0f, 0.86f, 0.62f, 1};
    for (const StationDef& st : level.stations) {
        // Lamps run from 10 m inside one end to at most 10 m inside the other: a 100 m platform
        // gets them at -40, -12 and 16 m from its middle, one under 20 m gets none.
        for (float z = -st.length / 2 + 10; z <= st.length / 2 - 10; z += 28) {
            float at = std::clamp(st.at + z, 0.0f, main.length());
            float h = main.headingAt(at);
            GameObject& post = s.create("PlatformLamp");
            post.transform().setPosition(main.placeAt(at, static_cast<float>(st.side) * 6.7f, 1));
            post.transform().setRotation(facingLine(h, static_cast<float>(st.side)));
            lampPost(s, post, 4.2f, night, warm);
        }
    }
}

const Color kHouseWalls[] = {{0.92f, 0.86f, 0.72f, 1}, {0.86f, 0.62f, 0.48f, 1}, {0.78f, 0.82f, 0.86f, 1},
                             {0.95f, 0.78f, 0.55f, 1}, {0.72f, 0.80f, 0.64f, 1}, {0.90f, 0.90f, 0.88f, 1}};

// A house facing the line: walls, a flat roof with a parapet or a pitched one, a door and
// windows (lit at night).
void house(Scene& s, Vec3 at, Quat facing, unsigned seed, bool night) {
    GameObject& h = s.create("House");
    h.transform().setPosition(at);
    h.transform().setRotation(facing);
    // Houses are 7 to 11 m wide, 6 to 9 m deep and have one to three storeys. The factor stays
    // just under 3 so that a draw of 1 cannot give a fourth: 0.7 * 2.99 = 2.09, floored to 2,
    // makes three storeys.
    float w = 7 + draw(seed) * 4, d = 6 + draw(seed + 1) * 3, storeys = 1 + std::floor(draw(seed + 2) * 2.99f);
    float height = 3.2f * storeys;
    Color wall = kHouseWalls[seed % std::size(kHouseWalls)];
    piece(s, "HouseWalls", &h, {0, height / 2, 0}, {w, height, d}, wall);
    if (draw(seed + 3) < 0.6f) {
        piece(s, "HouseRoof", &h, {0, height + 0.3f, 0}, {w + 0.3f, 0.6f, d + 0.3f},
              {wall.r * 0.8f, wall.g * 0.8f, wall.b * 0.8f, 1});
    } else {
        const Color tiles{0.62f, 0.28f, 0.20f, 1};
        for (float side : {-1.0f, 1.0f}) {
            GameObject& r =
                piece(s, "HouseRoof", &h, {0, height + 1.0f, side * d / 4}, {w + 0.6f, 0.25f, d * 0.6f}, tiles);
            r.transform().localRotation = Quat::euler(side * -32, 0, 0);
        }
    }
    // Facing the line (+Z): a door and a row of windows on each storey.
    const Color glass = night ? Color{1.0f, 0.82f, 0.45f, 1} : Color{0.25f, 0.32f, 0.40f, 1};
    // Centred 3 cm outside the wall and 8 cm thick, door and windows sink 1 cm into it and stand
    // out 7 cm, so no faces coincide and flicker.
    piece(s, "HouseDoor", &h, {-w / 4, 1.05f, d / 2 + 0.03f}, {1.0f, 2.1f, 0.08f}, {0.40f, 0.26f, 0.18f, 1});
    for (int f = 0; f < static_cast<int>(storeys); ++f) {
        GameObject& win = piece(s, "HouseWindows", &h, {w / 6, 1.7f + 3.2f * static_cast<float>(f), d / 2 + 0.03f},
                                {w * 0.45f, 1.0f, 0.08f}, glass);
        if (night) {
            // Lit from inside: drawn at full brightness whatever the light.
            auto* r = win.getComponent<MeshRenderer>();
            // This is a copy, so the change takes effect only through setMaterials().
            auto m = r->materials();
            m[0].floatProperty = 1;
            r->setMaterials(m);
        }
    }
}

void town(Scene& s, Room& room, const TrackPath& main, const LevelDef& level, bool night) {
    const Color lampLight{1.0f, 0.80f, 0.50f, 1};
    const float len = main.length();
    unsigned seed = 7;
    // Houses in two rows on both sides.
    for (float at = 30; at < len - 30; at += 17) {
        for (float side : {-1.0f, 1.0f})
            for (float row : {24.0f, 40.0f}) {
                // Counted for gaps and blocked plots too, so that a plot's draws depend on its
                // place alone and a change in what blocks one house leaves the looks of the others
                // as they were.
                ++seed;
                if (draw(seed * 5) < 0.3f) continue;  // gaps between the houses
                float off = side * (row + draw(seed * 3) * 4);
                Vec3 p = main.placeAt(at, off);
                if (!room.free(p, 6.5f, 14)) continue;
                room.take(p, 6.5f);
                house(s, p, facingLine(main.headingAt(at), side), seed, night);
            }
    }
    // Walls along the line with gaps, and lamp posts between them.
    for (float at = 20; at < len - 40; at += 46) {
        for (float side : {-1.0f, 1.0f}) {
            // A long footprint: free all along its length, and then taken all along.
            float mid = at + 12;
            // Seven points 4 m apart cover the wall's 24 m. All are tested before any is taken, or
            // a wall that fails halfway would leave its first points blocked.
            bool room12 = true;
            for (float k = -12; k <= 12 && room12; k += 4)
                room12 = room.free(main.placeAt(mid + k, side * 12.5f), 1, 9, 1);
            if (!room12) continue;
            // Circles of 2 m radius at 4 m steps touch, so the wall's whole length is held.
            for (float k = -12; k <= 12; k += 4) room.take(main.placeAt(mid + k, side * 12.5f), 2);
            Vec3 p = main.placeAt(mid, side * 12.5f);
            GameObject& wall = s.create("TownWall");
            wall.transform().setPosition(p + Vec3{0, 0.8f, 0});
            wall.transform().setRotation(Quat::euler(0, main.headingAt(mid), 0));
            addShape(wall, mesh::kBox, {0.35f, 1.6f, 24}, {0.78f, 0.72f, 0.62f, 1});
        }
        // The wall runs from at to at + 24 and the next begins at at + 46, so the lamp stands in
        // the gap, 10 m past one and 12 m before the other.
        float lampAt = at + 34;
        // Sides alternate: at = 20 gives 0 (side -1), 66 gives 1 (side 1), 112 gives 2 (side -1).
        float side = static_cast<int>(at / 46) % 2 ? 1.0f : -1.0f;
        Vec3 q = main.placeAt(lampAt, side * 9.0f);
        if (lampAt < len && room.free(q, 1, 6, 1)) {
            room.take(q, 1);
            GameObject& post = s.create("StreetLamp");
            post.transform().setPosition(q);
            post.transform().setRotation(facingLine(main.headingAt(lampAt), side));
            lampPost(s, post, 6, night, lampLight);
        }
    }
}

// Things strewn over the land beside the main line, `every` metres apart on average,
// `near` to `far` metres out.
template <class Place>
void strew(Room& room, const TrackPath& main, float every, float near, float far, float r, unsigned seed, Place place) {
    // A step is 0.5 to 1.5 times `every`: for 22, that is 11 to 33 m.
    for (float at = 10; at < main.length(); at += every * (0.5f + draw(seed))) {
        ++seed;
        float side = draw(seed * 7) < 0.5f ? -1.0f : 1.0f;
        float off = side * (near + draw(seed * 11) * (far - near));
        Vec3 p = main.placeAt(at, off);
        // A blocked spot is given up, not tried again elsewhere, so crowded stretches get fewer
        // things.
        if (!room.free(p, r, near - 2)) continue;
        room.take(p, r);
        place(p, seed);
    }
}

// The level's own trees, where they keep the usual green: dry and low in the desert, dark
// pines in the mountains.
void restyleTrees(Scene& s, Landscape landscape) {
    if (landscape != Landscape::Desert && landscape != Landscape::Mountains) return;
    const Color usual{0.25f, 0.5f, 0.2f, 1};
    for (auto& o : s.objects()) {
        auto* mr = o->getComponent<MeshRenderer>();
        if (!mr || mr->mesh != mesh::kTree) continue;
        auto m = mr->materials();
        // The comparison is exact: trees given another colour keep it, and a tree restyled once no
        // longer matches, so a second run would not shrink it again.
        if (m.empty() || !(m[0].color == usual)) continue;
        if (landscape == Landscape::Desert) {
            m[0].color = {0.50f, 0.48f, 0.28f, 1};
            mr->size = {mr->size.x * 0.7f, mr->size.y * 0.5f, mr->size.z * 0.7f};
        } else {
            m[0].color = {0.14f, 0.30f, 0.18f, 1};
            mr->size = {mr->size.x * 0.6f, mr->size.y * 1.3f, mr->size.z * 0.6f};
        }
        mr->setMaterials(m);
    }
}

void brighterSignals(Scene& s) {
    for (auto& o : s.objects()) {
        const std::string& n = o->name();
        if (n.rfind("RedLight_", 0) != 0 && n.rfind("GreenLight_", 0) != 0) continue;
        // This multiplies the size already there, so it must run once per scene: twice would give
        // 4.84 times.
        if (auto* h = o->getComponent<Halo>()) h->size *= 2.2f;
    }
}

}  // namespace

void addLandscapeScenery(Scene& s, const TrackNet& net, const LevelDef& level) {
    const TrackPath* main = net.find("main");
    if (!main) return;
    const bool night = level.look.dark();
    Room room(s, net);
    platformLamps(s, *main, level, night);
    if (night) brighterSignals(s);
    restyleTrees(s, level.look.landscape);
    // The town's houses by the line first, then the land around them, then the landscape's
    // own scatter in what room is left.
    if (level.look.landscape == Landscape::Town) town(s, room, *main, level, night);
    // When builtFor() is null there is no quality setting to read, and the full density applies.
    addCountryside(s, room, net, level, s.builtFor() ? s.builtFor()->quality().sceneryDensity() : 1.0f);
    switch (level.look.landscape) {
        case Landscape::Desert:
            strew(room, *main, 22, 12, 46, 1.5f, 3, [&](Vec3 p, unsigned seed) {
                GameObject& o = s.create("Scrub");
                o.transform().setPosition(p);
                // One factor from 0.7 to 1.5 scales all three sides, so bushes differ in size but
                // not in shape.
                float k = 0.7f + draw(seed) * 0.8f;
                addShape(o, mesh::kTree, {2.4f * k, 1.5f * k, 2.4f * k}, {0.47f, 0.46f, 0.26f, 1});
            });
            strew(room, *main, 90, 14, 46, 4, 5, [&](Vec3 p, unsigned seed) {
                GameObject& o = s.create("Rock");
                o.transform().setPosition(p);
                o.transform().setRotation(Quat::euler(0, draw(seed) * 360, 0));
                // Length, height and depth are drawn apart, so that rocks differ in shape as well,
                // unlike the scrub.
                addShape(o, mesh::kHill, {5 + draw(seed + 1) * 4, 1.8f + draw(seed + 2) * 2, 4 + draw(seed + 3) * 3},
                         {0.66f, 0.52f, 0.38f, 1});
            });
            break;
        case Landscape::Mountains:
            strew(room, *main, 70, 14, 46, 4, 9, [&](Vec3 p, unsigned seed) {
                GameObject& o = s.create("Boulder");
                o.transform().setPosition(p);
                o.transform().setRotation(Quat::euler(0, draw(seed) * 360, 0));
                addShape(o, mesh::kHill, {4 + draw(seed + 1) * 5, 2.5f + draw(seed + 2) * 3, 4 + draw(seed + 3) * 4},
                         {0.50f, 0.49f, 0.47f, 1});
            });
            break;
        case Landscape::River:
            // Haystacks begin 20 m out, farther than the scatter of the desert and the mountains
            // (12 and 14 m).
            strew(room, *main, 110, 20, 46, 3, 13, [&](Vec3 p, unsigned seed) {
                GameObject& o = s.create("Haystack");
                o.transform().setPosition(p);
                float k = 0.8f + draw(seed) * 0.5f;
                addShape(o, mesh::kHill, {3.5f * k, 3 * k, 3.5f * k}, {0.82f, 0.70f, 0.38f, 1});
            });
            break;
        default:
            break;
    }
}

}  // namespace ml::levels
