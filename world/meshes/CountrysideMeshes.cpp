// The countryside beside the line: fields and ditches, roads and their traffic, village houses,
// poles and fences, water towers, brick kilns, places of worship, the trees of the plains and
// the animals grazing under them. Every shape is a handful of boxes and cones, so that a
// kilometre of it stays cheap; the far level keeps only the outline.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/render/MeshKindRegistry.h"
#include "platform/render/MeshShape.h"
#include "world/meshes/MeshKinds.h"
#include "world/meshes/WorldMeshKinds.h"

namespace ml::meshes {

using namespace ml::render;

namespace {

// The one number a mesh here takes besides size and colour, read from the first material. Each
// shape gives it its own meaning: a kind of crop, vehicle or house, or the height a road is
// lifted. With no materials it is 0, which picks the plain form.
float variant(const std::vector<Material>& m) {
    return m.empty() ? 0.0f : m[0].floatProperty;
}

const Color kEarth{0.50f, 0.40f, 0.27f, 1};
const Color kBark{0.38f, 0.27f, 0.17f, 1};
const Color kWhitewash{0.93f, 0.92f, 0.88f, 1};

// ---- fields, ditches, roads -------------------------------------------------------------

// A crop in rows inside its banks. Sugar cane stands tall, rice stands in water, fallow land is
// ploughed furrows.
void field(Builder& b, Vec3 s, const std::vector<Material>& m, bool far) {
    Color crop = matColor(m, 0, {0.78f, 0.70f, 0.38f, 1});
    // Kinds with their own branch below are 1 for flooded rice, 3 for tall cane and 4 for low
    // furrows; any other value is an ordinary crop half a metre high.
    int kind = static_cast<int>(variant(m));
    float hw = s.x / 2, hd = s.z / 2;
    Color ground = kind == 1 ? Color{0.36f, 0.46f, 0.42f, 1} : shade(kEarth, 0.9f);
    if (far) {
        b.quad({-hw, 0.08f, -hd}, {-hw, 0.08f, hd}, {hw, 0.08f, hd}, {hw, 0.08f, -hd}, crop);
        return;
    }
    // The ground between the rows; standing water in a rice field.
    b.quad({-hw, 0.06f, -hd}, {-hw, 0.06f, hd}, {hw, 0.06f, hd}, {hw, 0.06f, -hd}, ground, kind == 1 ? 0.12f : 0);
    const float height = kind == 3 ? 2.4f : kind == 4 ? 0.12f : kind == 1 ? 0.35f : 0.5f;
    const float pitch = kind == 3 ? 1.6f : 2.2f;
    // A field 30 m wide keeps 28.5 m for rows: 28.5 / 2.2 gives 12 rows, and 28.5 / 1.6 gives 17
    // of cane. The floor of 1 covers a field too narrow for a row and keeps the division below
    // from dividing by zero.
    int rows = std::max(1, static_cast<int>((s.x - 1.5f) / pitch));
    for (int i = 0; i < rows; ++i) {
        // The rows share the width evenly, so the rounding leaves no bare strip: 12 rows stand
        // 2.375 m apart, the first centred at -13.06 m. The 0.75 m margin keeps them off the 0.6 m
        // banks.
        float x = -hw + 0.75f + (static_cast<float>(i) + 0.5f) * (s.x - 1.5f) / static_cast<float>(rows);
        Color c = shade(crop, 0.9f + 0.18f * cellHash(i, rows));
        // Half the ridge's width: 0.36 of the pitch on each side leaves over a quarter of it as
        // bare ground or water between rows.
        float w = kind == 4 ? 0.4f : pitch * 0.36f;
        // A ridge of crop: its two sloping sides, open at the ends (they face the banks).
        b.quad({x - w, 0.06f, -hd + 0.8f}, {x - w, 0.06f, hd - 0.8f}, {x, height, hd - 0.8f}, {x, height, -hd + 0.8f},
               c);
        b.quad({x, height, -hd + 0.8f}, {x, height, hd - 0.8f}, {x + w, 0.06f, hd - 0.8f}, {x + w, 0.06f, -hd + 0.8f},
               shade(c, 0.86f));
    }
    // The banks round the field.
    const Color bank = shade(kEarth, 1.05f);
    // The front and back banks take the full width; the side banks start 0.6 m in, so the corners
    // are not drawn twice with faces in the same plane.
    b.box({-hw, 0, -hd}, {hw, 0.4f, -hd + 0.6f}, bank);
    b.box({-hw, 0, hd - 0.6f}, {hw, 0.4f, hd}, bank);
    b.box({-hw, 0, -hd + 0.6f}, {-hw + 0.6f, 0.4f, hd - 0.6f}, bank);
    b.box({hw - 0.6f, 0, -hd + 0.6f}, {hw, 0.4f, hd - 0.6f}, bank);
}

// An irrigation ditch along Z: water between two raised earth banks.
void ditch(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color water = matColor(m, 0, {0.30f, 0.45f, 0.55f, 1});
    float hw = s.x / 2, hl = s.z / 2;
    b.quad({-hw, 0.1f, -hl}, {-hw, 0.1f, hl}, {hw, 0.1f, hl}, {hw, 0.1f, -hl}, water, 0.12f);
    for (float sx : {-1.0f, 1.0f}) {
        // Each bank climbs from the water's edge to 0.5 m, then falls to the ground 1.2 m out. The
        // banks lie outside size.x, so a 1.2 m ditch takes up 3.6 m.
        float in = sx * hw, top = sx * (hw + 0.5f), out = sx * (hw + 1.2f);
        Vec3 a{in, 0.1f, -hl}, a2{in, 0.1f, hl}, t{top, 0.5f, -hl}, t2{top, 0.5f, hl}, o{out, 0, -hl}, o2{out, 0, hl};
        // Mirroring a quad turns its winding round, so the two sides list the same corners in
        // opposite order.
        if (sx < 0) {
            b.quad(a, t, t2, a2, kEarth);
            b.quad(t, o, o2, t2, shade(kEarth, 0.9f));
        } else {
            b.quad(a, a2, t2, t, kEarth);
            b.quad(t, t2, o2, o, shade(kEarth, 0.9f));
        }
    }
}

// A road along Z with its verges: beaten earth, or tarmac with a worn edge. floatProperty, when
// above 0, lifts its -Z end that high (up to a crossing's deck), ramping down over 8 m.
void road(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color top = matColor(m, 0, {0.55f, 0.47f, 0.36f, 1});
    float hw = s.x / 2, hl = s.z / 2, lift = std::max(0.0f, variant(m));
    // Height of the surface at z. With a lift of 0.6 m it is 0.6 at the -Z end, 0.36 after 4 m and
    // 0.12 from 8 m on; a lift of 0.12 or less leaves the road flat.
    auto y = [&](float z) { return 0.12f + std::max(0.0f, lift - 0.12f) * std::max(0.0f, 1 - (z + hl) / 8); };
    std::vector<float> zs = {-hl};
    // The ramp's foot needs its own cross-section, or one quad would slope along the whole road.
    // On a road shorter than 8 m the cut is held at the far end, and the road stops partway down
    // the ramp.
    if (lift > 0) zs.push_back(std::min(hl, -hl + 8));
    zs.push_back(hl);
    for (std::size_t i = 0; i + 1 < zs.size(); ++i) {
        float z0 = zs[i], z1 = zs[i + 1];
        b.quad({-hw, y(z0), z0}, {-hw, y(z1), z1}, {hw, y(z1), z1}, {hw, y(z0), z0}, top);
        for (float sx : {-1.0f, 1.0f}) {
            // The verge follows the surface height on its inner edge and meets the ground 0.8 m
            // outside size.x, so it steepens where the road is lifted.
            Vec3 a{sx * hw, y(z0), z0}, a2{sx * hw, y(z1), z1}, o{sx * (hw + 0.8f), 0, z0}, o2{sx * (hw + 0.8f), 0, z1};
            if (sx < 0)
                b.quad(o, o2, a2, a, shade(top, 0.85f));
            else
                b.quad(a, a2, o2, o, shade(top, 0.85f));
        }
    }
}

// ---- vehicles ------------------------------------------------------------------------------

void wheels(Builder& b, float halfTrack, float r, std::initializer_list<float> axles) {
    // Every axle gets a left and a right wheel, each a flat six-sided fan with its hub at height
    // r. The last two corners swap with the side so that both fans wind outward.
    for (float z : axles)
        for (float sx : {-1.0f, 1.0f}) {
            float x = sx * halfTrack;
            for (int i = 0; i < 6; ++i) {
                float a0 = 2 * kPi * i / 6, a1 = 2 * kPi * (i + 1) / 6;
                Vec3 p0{x, r + r * std::sin(a0), z + r * std::cos(a0)},
                    p1{x, r + r * std::sin(a1), z + r * std::cos(a1)};
                b.tri({x, r, z}, sx > 0 ? p1 : p0, sx > 0 ? p0 : p1, kDark);
            }
        }
}

// Nose along +Z. Kinds: 0 a car, 1 an auto rickshaw, 2 a lorry, 3 a bullock cart, 4 a tractor,
// 5 a motorbike.
void vehicle(Builder& b, Vec3, const std::vector<Material>& m) {
    Color body = matColor(m, 0, {0.80f, 0.20f, 0.15f, 1});
    // The dimensions are fixed in metres and the size argument is ignored; a kind outside 1 to 5
    // falls to the hatchback.
    switch (static_cast<int>(variant(m))) {
        case 1:  // three wheels, a canvas top
            b.box({-0.7f, 0.3f, -1.2f}, {0.7f, 1.1f, 1.0f}, body);
            b.box({-0.72f, 1.1f, -1.2f}, {0.72f, 1.75f, 0.6f}, kDark);
            b.box({-0.6f, 1.0f, 0.6f}, {0.6f, 1.5f, 0.7f}, kGlass);
            wheels(b, 0.62f, 0.25f, {-0.9f});
            b.cylinderZ(0, 0.25f, 0.25f, 1.0f, 1.1f, 6, kDark);
            break;
        case 2:  // a painted lorry: cab and a tall wooden body
            b.box({-1.2f, 0.6f, 2.2f}, {1.2f, 2.6f, 3.6f}, body);
            b.box({-1.1f, 1.8f, 3.6f}, {1.1f, 2.5f, 3.65f}, kGlass);
            b.box({-1.3f, 0.7f, -3.6f}, {1.3f, 3.0f, 2.1f}, {0.85f, 0.55f, 0.15f, 1});
            b.box({-1.3f, 2.6f, 2.1f}, {1.3f, 3.2f, 3.0f}, shade(body, 1.2f));  // the painted crown over the cab
            wheels(b, 1.15f, 0.5f, {-2.4f, 2.8f});
            break;
        case 3: {  // two bullocks and a cart on two big wheels
            const Color wood{0.55f, 0.40f, 0.25f, 1};
            b.box({-0.9f, 0.9f, -2.0f}, {0.9f, 1.2f, 0.2f}, wood);
            b.box({-0.1f, 0.9f, 0.2f}, {0.1f, 1.0f, 2.4f}, wood);
            wheels(b, 0.95f, 0.7f, {-0.9f});
            for (float sx : {-0.5f, 0.5f}) {
                b.box({sx - 0.3f, 0.7f, 1.0f}, {sx + 0.3f, 1.3f, 2.6f}, {0.92f, 0.90f, 0.84f, 1});
                b.box({sx - 0.18f, 1.0f, 2.6f}, {sx + 0.18f, 1.35f, 3.0f}, {0.85f, 0.83f, 0.78f, 1});
                // Front and back legs; the comma joins the left and right box into the loop's
                // single statement.
                for (float z : {1.15f, 2.45f})
                    b.box({sx - 0.25f, 0, z - 0.08f}, {sx - 0.12f, 0.7f, z + 0.08f}, {0.8f, 0.78f, 0.72f, 1}),
                        b.box({sx + 0.12f, 0, z - 0.08f}, {sx + 0.25f, 0.7f, z + 0.08f}, {0.8f, 0.78f, 0.72f, 1});
            }
            break;
        }
        case 4:  // a tractor: big rear wheels, a bonnet, an open seat
            b.box({-0.5f, 0.7f, -0.2f}, {0.5f, 1.3f, 1.9f}, body);
            b.box({-0.45f, 1.3f, -0.9f}, {0.45f, 1.45f, -0.3f}, kDark);
            b.cylinderY(0.3f, 1.6f, 0.06f, 1.3f, 2.0f, 4, kDark);
            wheels(b, 0.8f, 0.75f, {-0.6f});
            wheels(b, 0.6f, 0.4f, {1.5f});
            break;
        case 5:  // a motorbike and its rider
            b.box({-0.15f, 0.35f, -0.8f}, {0.15f, 0.8f, 0.8f}, body);
            // A half track of 5 cm brings each pair of discs so close that it reads as one wheel.
            wheels(b, 0.05f, 0.32f, {-0.7f, 0.7f});
            b.box({-0.22f, 0.8f, -0.5f}, {0.22f, 1.5f, -0.1f}, {0.9f, 0.9f, 0.85f, 1});
            b.box({-0.14f, 1.5f, -0.42f}, {0.14f, 1.8f, -0.16f}, {0.45f, 0.32f, 0.24f, 1});
            break;
        default:  // a small hatchback
            b.box({-0.8f, 0.3f, -1.8f}, {0.8f, 0.95f, 1.8f}, body);
            b.box({-0.72f, 0.95f, -1.3f}, {0.72f, 1.45f, 0.7f}, shade(body, 0.95f));
            b.box({-0.66f, 1.0f, 0.7f}, {0.66f, 1.4f, 0.75f}, kGlass);
            b.box({-0.74f, 1.0f, -1.2f}, {0.74f, 1.35f, 0.5f}, kGlass);
            wheels(b, 0.82f, 0.3f, {-1.2f, 1.2f});
            break;
    }
}

// ---- buildings -----------------------------------------------------------------------------

// Kinds: 0 a flat-roofed house with a parapet, 1 a thatched hut, 2 a farmstead (a house, a
// walled yard and a haystack). Faces +Z.
void villageHouse(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color wall = matColor(m, 0, {0.80f, 0.62f, 0.45f, 1});
    int kind = static_cast<int>(variant(m));
    float hw = s.x / 2, hd = s.z / 2, h = s.y;
    if (kind == 1) {
        b.box({-hw, 0, -hd}, {hw, h, hd}, wall);
        const Color thatch{0.72f, 0.62f, 0.38f, 1};
        // The roof overhangs the walls by 0.5 m on all sides, and the two slopes meet in a ridge
        // along X, 1.6 m above the wall top.
        b.quad({-hw - 0.5f, h, hd + 0.5f}, {hw + 0.5f, h, hd + 0.5f}, {hw + 0.5f, h + 1.6f, 0},
               {-hw - 0.5f, h + 1.6f, 0}, thatch);
        b.quad({hw + 0.5f, h, -hd - 0.5f}, {-hw - 0.5f, h, -hd - 0.5f}, {-hw - 0.5f, h + 1.6f, 0},
               {hw + 0.5f, h + 1.6f, 0}, shade(thatch, 0.85f));
        for (float sx : {-1.0f, 1.0f}) {
            // The gable triangles close the wall ends under the ridge; without them one could look
            // in beneath the thatch. Corner order flips with the side to keep the winding.
            Vec3 a{sx * hw, h, -hd}, c{sx * hw, h, hd}, t{sx * hw, h + 1.6f, 0};
            if (sx < 0)
                b.tri(a, c, t, wall);
            else
                b.tri(c, a, t, shade(wall, 0.85f));
        }
    } else {
        b.box({-hw, 0, -hd}, {hw, h, hd}, wall);
        // The parapet runs along the front and back edges; the two ends of the roof have none.
        b.box({-hw, h, -hd}, {hw, h + 0.5f, -hd + 0.25f}, shade(wall, 0.9f));
        b.box({-hw, h, hd - 0.25f}, {hw, h + 0.5f, hd}, shade(wall, 0.9f));
        b.box({-hw, 0, hd}, {hw, 0.3f, hd + 0.8f}, shade(wall, 0.8f));  // the step along the front
    }
    // Shared by all kinds: the door towards -X and the window towards +X, each 5 cm proud of the
    // front wall. On a 7 m house their centres fall at -1.575 m and 1.225 m.
    b.box({-hw * 0.45f - 0.5f, 0, hd}, {-hw * 0.45f + 0.5f, 2.0f, hd + 0.05f}, {0.35f, 0.45f, 0.55f, 1});
    b.box({hw * 0.35f - 0.45f, 1.2f, hd}, {hw * 0.35f + 0.45f, 1.9f, hd + 0.05f}, kDark);
    if (kind == 2) {
        // The yard beside it, walled, with a haystack and a trough.
        const Color yard = shade(wall, 0.92f);
        // The yard adds 0.9 of the width on the +X side only, so a 7 m house runs from -3.5 m to
        // 9.8 m and the origin stays under the house, not the middle of the farm.
        float x0 = hw, x1 = hw + s.x * 0.9f;
        b.box({x0, 0, -hd}, {x1, 1.4f, -hd + 0.3f}, yard);
        // Covers 40 % of the yard's front; the rest is the way in.
        b.box({x0, 0, hd - 0.3f}, {x0 + (x1 - x0) * 0.4f, 1.4f, hd}, yard);
        b.box({x1 - 0.3f, 0, -hd + 0.3f}, {x1, 1.4f, hd}, yard);
        b.cone({x1 - 2.2f, 0, -hd + 2.2f}, 1.7f, 3.2f, 7, {0.85f, 0.72f, 0.40f, 1});
        b.box({x0 + 1.0f, 0, 0}, {x0 + 3.0f, 0.5f, 0.7f}, {0.55f, 0.55f, 0.55f, 1});
    }
}

void waterTower(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color concrete = matColor(m, 0, {0.78f, 0.77f, 0.74f, 1});
    // The parts are shares of the height: legs to 0.7, tank to 0.95, a shallow cone above. At 16 m
    // the tank starts at 11.2 m and ends at 15.2 m.
    float h = s.y, r = s.x / 2;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.box({sx * r * 0.55f - 0.25f, 0, sz * r * 0.55f - 0.25f},
                  {sx * r * 0.55f + 0.25f, h * 0.7f, sz * r * 0.55f + 0.25f}, concrete);
    b.box({-r * 0.6f, h * 0.35f, -r * 0.6f}, {r * 0.6f, h * 0.38f, r * 0.6f}, shade(concrete, 0.9f));
    b.cylinderY(0, 0, r, h * 0.7f, h * 0.95f, 10, concrete);
    b.cone({0, h * 0.95f, 0}, r * 1.02f, h * 0.06f, 10, shade(concrete, 0.9f));
    b.box({-r * 0.8f, h * 0.78f, r - 0.1f}, {r * 0.8f, h * 0.86f, r + 0.05f},
          {0.30f, 0.45f, 0.70f, 1});  // a painted band
}

// A brick kiln: the long low oval of the firing trench, stacks of bricks, and its tall
// tapering chimney (at the origin).
void brickKiln(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color brick = matColor(m, 0, {0.66f, 0.32f, 0.22f, 1});
    float h = s.y;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        // Stacked six-sided rings: each one's top radius is the next one's bottom radius, so the
        // chimney tapers without steps from 1.6 m to 0.7 m. At 24 m tall each ring is 3 m high.
        float y0 = h * i / n, y1 = h * (i + 1) / n;
        float r0 = 1.6f - 0.9f * i / n, r1 = 1.6f - 0.9f * (i + 1) / n;
        for (int k = 0; k < 6; ++k) {
            float a0 = 2 * kPi * k / 6, a1 = 2 * kPi * (k + 1) / 6;
            // The topmost ring is dark like soot; the cosine paints one side lighter, as if lit
            // from there.
            b.quad({r0 * std::cos(a0), y0, r0 * std::sin(a0)}, {r1 * std::cos(a0), y1, r1 * std::sin(a0)},
                   {r1 * std::cos(a1), y1, r1 * std::sin(a1)}, {r0 * std::cos(a1), y0, r0 * std::sin(a1)},
                   shade(i == n - 1 ? kDark : brick, 0.85f + 0.15f * std::cos(a0 - 0.6f)));
        }
    }
    float hw = s.x / 2, hd = s.z / 2;
    // size.y sets the chimney alone; the trench is always 1.4 m high.
    b.box({-hw, 0, -hd}, {hw, 1.4f, hd}, shade(brick, 0.8f));
    // Inset 1.5 m all round, which needs both ground sizes above 3 m or the box would turn inside
    // out.
    b.box({-hw + 1.5f, 1.4f, -hd + 1.5f}, {hw - 1.5f, 1.6f, hd - 1.5f}, {0.30f, 0.28f, 0.26f, 1});
    for (int i = 0; i < 3; ++i) {
        // The stacks stand outside size.x: beside a 14 m kiln they start at 9, 11.4 and 13.8 m.
        float x = hw + 2 + static_cast<float>(i) * 2.4f;
        b.box({x, 0, -hd * 0.6f}, {x + 1.6f, 1.5f, hd * 0.6f}, shade({0.78f, 0.48f, 0.34f, 1}, 0.95f + 0.05f * i));
    }
}

// A temple on its plinth: the sanctum under a curved spire with a pennant, a porch in front.
void temple(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color stone = matColor(m, 0, {0.94f, 0.90f, 0.80f, 1});
    // The plan is square on size.x and size.z is not read; the plinth goes 2 m further at the
    // front to carry the porch.
    float w = s.x, h = s.y;
    b.box({-w / 2, 0, -w / 2}, {w / 2, 0.8f, w / 2 + 2}, shade(stone, 0.85f));
    b.box({-w * 0.3f, 0.8f, -w * 0.3f}, {w * 0.3f, h * 0.4f, w * 0.3f}, stone);
    for (int i = 0; i < 4; ++i) {
        // Each tier is narrower and 0.13 of the height tall. For a width of 7 m the half widths
        // are 2.1, 1.71, 1.31 and 0.92 m, and the fourth tier ends at 0.92 of the height, where
        // the finial sits.
        float t = static_cast<float>(i) / 4, r = w * 0.3f * (1 - t * 0.75f);
        b.box({-r, h * (0.4f + 0.13f * t * 4), -r}, {r, h * (0.4f + 0.13f * (t * 4 + 1)), r},
              shade(stone, 1 - 0.04f * i));
    }
    b.cone({0, h * 0.92f, 0}, w * 0.1f, h * 0.08f, 6, {0.85f, 0.65f, 0.20f, 1});
    b.box({-w * 0.22f, 0.8f, w * 0.3f}, {w * 0.22f, h * 0.28f, w * 0.3f + 1.8f}, shade(stone, 0.95f));
    b.box({-0.03f, h, -0.03f}, {0.03f, h + 2, 0.03f}, kDark);
    b.tri({0, h + 2, 0}, {0, h + 1.4f, 0}, {0, h + 1.7f, 1.1f}, {0.98f, 0.55f, 0.12f, 1});
}

// A village mosque: the prayer hall, its dome and two minarets at the front corners.
void mosque(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color wall = matColor(m, 0, {0.93f, 0.93f, 0.90f, 1});
    float w = s.x, h = s.y, d = s.z;
    b.box({-w / 2, 0, -d / 2}, {w / 2, h * 0.45f, d / 2}, wall);
    b.box({-w * 0.3f, h * 0.1f, d / 2}, {w * 0.3f, h * 0.38f, d / 2 + 0.05f}, {0.25f, 0.45f, 0.35f, 1});
    b.cylinderY(0, 0, w * 0.28f, h * 0.45f, h * 0.55f, 10, wall);
    b.cone({0, h * 0.55f, 0}, w * 0.3f, h * 0.3f, 10, {0.35f, 0.62f, 0.45f, 1});
    for (float sx : {-1.0f, 1.0f}) {
        // Centred on the front corners, the minarets reach half a metre outside the hall, and
        // their caps end at 1.05 of the height.
        b.cylinderY(sx * w / 2, d / 2, 0.55f, 0, h * 0.9f, 6, wall);
        b.cone({sx * w / 2, h * 0.9f, d / 2}, 0.7f, h * 0.15f, 6, {0.35f, 0.62f, 0.45f, 1});
    }
}

// A wayside shrine: a small whitewashed cell under a dome, a red pennant beside it.
void shrine(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color wall = matColor(m, 0, kWhitewash);
    float w = s.x, h = s.y;
    b.box({-w / 2 - 0.3f, 0, -w / 2 - 0.3f}, {w / 2 + 0.3f, 0.3f, w / 2 + 0.3f}, shade(wall, 0.8f));
    b.box({-w / 2, 0.3f, -w / 2}, {w / 2, h * 0.6f, w / 2}, wall);
    b.box({-w * 0.2f, 0.3f, w / 2}, {w * 0.2f, h * 0.45f, w / 2 + 0.05f}, {0.55f, 0.12f, 0.08f, 1});
    b.cone({0, h * 0.6f, 0}, w * 0.5f, h * 0.4f, 6, wall);
    b.box({w / 2 + 0.4f, 0, -0.03f}, {w / 2 + 0.46f, h * 1.2f, 0.03f}, kDark);
    b.tri({w / 2 + 0.43f, h * 1.2f, 0}, {w / 2 + 0.43f, h * 0.95f, 0}, {w / 2 + 1.2f, h * 1.1f, 0},
          {0.85f, 0.10f, 0.08f, 1});
}

// The far outline of any building: one box its size.
void farBlock(Builder& b, Vec3 s, const std::vector<Material>& m, Color fallback, float widthOfHeight = 0) {
    Color c = matColor(m, 0, fallback);
    float w = widthOfHeight > 0 ? s.y * widthOfHeight : s.x;
    b.box({-w / 2, 0, -s.z / 2}, {w / 2, s.y, s.z / 2}, c);
}

// ---- line side -----------------------------------------------------------------------------

// A wooden pole with a cross arm and three insulators; its wires run along +Z for size.z metres
// (to the next pole), sagging in the middle.
void linePole(Builder& b, Vec3 s, const std::vector<Material>& m, bool far) {
    Color wood = matColor(m, 0, {0.42f, 0.36f, 0.30f, 1});
    float h = s.y;
    b.box({-0.12f, 0, -0.12f}, {0.12f, h, 0.12f}, wood);
    if (far) return;
    b.box({-1.0f, h - 0.6f, -0.08f}, {1.0f, h - 0.45f, 0.08f}, wood);
    // A length of 1 or less means no wires, which suits the last pole of a run.
    if (s.z <= 1) return;
    const Color wire{0.12f, 0.12f, 0.12f, 1};
    const int n = 4;
    for (float x : {-0.85f, 0.0f, 0.85f})
        for (int i = 0; i < n; ++i) {
            auto y = [&](int k) {
                // A parabola, zero at both poles and deepest halfway at 2 % of the span: over 50 m
                // the wire hangs 0.75 m at a quarter and 1 m at the middle. It ends at its
                // starting height, so it meets the next pole only if that is as tall and stands
                // level.
                float t = static_cast<float>(k) / n;
                return h - 0.25f - 4 * t * (1 - t) * s.z * 0.02f;
            };
            float z0 = s.z * i / n, z1 = s.z * (i + 1) / n;
            // A thin ribbon (faces show from both sides).
            b.quad({x, y(i), z0}, {x, y(i + 1), z1}, {x, y(i + 1) + 0.05f, z1}, {x, y(i) + 0.05f, z0}, wire);
        }
}

// Posts and two strands along +Z for size.z metres.
void fence(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color wood = matColor(m, 0, {0.50f, 0.42f, 0.32f, 1});
    float h = s.y, l = s.z;
    // At least two posts, so the posts - 1 below is never zero. A 20 m fence gets 7, spaced 3.33
    // m.
    int posts = std::max(2, static_cast<int>(l / 3) + 1);
    for (int i = 0; i < posts; ++i) {
        // Centred on the origin, unlike a pole's wires, which start there.
        float z = l * i / (posts - 1) - l / 2;
        b.box({-0.07f, 0, z - 0.07f}, {0.07f, h, z + 0.07f}, wood);
    }
    for (float y : {h * 0.45f, h * 0.9f}) {
        b.quad({0, y, -l / 2}, {0, y, l / 2}, {0, y + 0.06f, l / 2}, {0, y + 0.06f, -l / 2}, shade(wood, 0.8f));
    }
}

// ---- trees ----------------------------------------------------------------------------------

// A crown of a few rings closing to the top: the rounded trees of the plains.
void crown(Builder& b, Vec3 c, float r, float h, Color col, int segs = 7) {
    // Radius and height shares of the four levels; the last radius is 0, so the third ring closes
    // to a point.
    const float rs[] = {0.75f, 1.0f, 0.85f, 0.0f};
    const float ys[] = {0.0f, 0.35f, 0.75f, 1.0f};
    for (int ring = 0; ring < 3; ++ring)
        for (int i = 0; i < segs; ++i) {
            float a0 = 2 * kPi * i / segs, a1 = 2 * kPi * (i + 1) / segs;
            auto p = [&](int k, float a) {
                return Vec3{c.x + r * rs[k] * std::cos(a), c.y + h * ys[k], c.z + r * rs[k] * std::sin(a)};
            };
            // Fixed light and shade: higher rings are lighter, and so is the side facing 0.8
            // radians. The factor stays between 0.70 and 1.10.
            Color shaded = shade(col, 0.82f + 0.08f * ring + 0.12f * std::cos(a0 - 0.8f));
            // At the closing ring both upper corners are the same point, so a triangle replaces
            // the quad, which would have a side of no length.
            if (ring == 2) {
                b.tri(p(2, a0), p(3, a0), p(2, a1), shaded);
            } else {
                b.quad(p(ring, a0), p(ring + 1, a0), p(ring + 1, a1), p(ring, a1), shaded);
            }
        }
    // Underneath, a flat dark disc.
    for (int i = 0; i < segs; ++i) {
        float a0 = 2 * kPi * i / segs, a1 = 2 * kPi * (i + 1) / segs;
        b.tri({c.x + r * 0.75f * std::cos(a0), c.y, c.z + r * 0.75f * std::sin(a0)},
              {c.x + r * 0.75f * std::cos(a1), c.y, c.z + r * 0.75f * std::sin(a1)}, c, shade(col, 0.5f));
    }
}

void palm(Builder& b, Vec3 s, const std::vector<Material>& m, bool far) {
    Color frond = matColor(m, 0, {0.30f, 0.52f, 0.20f, 1});
    float h = s.y;
    // A slightly leaning trunk in three pieces.
    for (int i = 0; i < 3; ++i)
        b.cylinderY(0.15f * i, 0, 0.22f - 0.03f * i, h * i / 3, h * (i + 1) / 3, far ? 3 : 5, shade(kBark, 1.1f));
    // The trunk's pieces step 0.15 m sideways each; a third step, to 0.45 m, puts the fronds over
    // its end.
    Vec3 top{0.45f, h, 0};
    int n = far ? 4 : 8;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        Vec3 dir{std::cos(a), 0, std::sin(a)}, side{-dir.z, 0, dir.x};
        // A frond rises a little to its middle and droops to the tip: on a 10 m palm the middle is
        // 0.4 m above the crown and the tip 1.8 m below it.
        Vec3 tip = top + dir * (s.x * 0.5f) + Vec3{0, -h * 0.18f, 0};
        Vec3 mid = top + dir * (s.x * 0.25f) + Vec3{0, h * 0.04f, 0};
        Color c = shade(frond, 0.85f + 0.2f * cellHash(i, 3));
        // Two triangles share the edge from crown to tip, and since the outer corners are lifted
        // the frond folds like a shallow V. The second is darker to show the fold.
        b.tri(top, mid + side * 0.7f, tip, c);
        b.tri(top, tip, mid - side * 0.7f, shade(c, 0.85f));
    }
}

// Mango: a dense dark dome on a short trunk. Neem: a lighter, taller, open crown.
void roundTree(Builder& b, Vec3 s, const std::vector<Material>& m, Color fallback, float trunk, bool far) {
    Color leaves = matColor(m, 0, fallback);
    float h = s.y, r = s.x / 2;
    // trunk is the share of the height at which the crown begins. The stem goes 0.3 m further so
    // that no gap shows under the leaves: a 9 m tree with 0.28 has its crown from 2.52 m and its
    // stem to 2.82 m.
    b.cylinderY(0, 0, std::max(0.18f, h * 0.04f), 0, h * trunk + 0.3f, far ? 3 : 5, kBark);
    crown(b, {0, h * trunk, 0}, r, h * (1 - trunk), leaves, far ? 5 : 8);
}

// A banyan: a wide spreading crown on several trunks, aerial roots hanging to the ground.
void banyan(Builder& b, Vec3 s, const std::vector<Material>& m, bool far) {
    Color leaves = matColor(m, 0, {0.22f, 0.42f, 0.18f, 1});
    float h = s.y, r = s.x / 2;
    // Trunk and roots end at half the height, inside the crown, which starts at 0.42.
    b.cylinderY(0, 0, h * 0.08f, 0, h * 0.5f, far ? 4 : 7, kBark);
    if (!far)
        for (int i = 0; i < 6; ++i) {
            float a = 2 * kPi * i / 6 + 0.4f, d = r * (0.45f + 0.2f * cellHash(i, 9));
            b.cylinderY(std::cos(a) * d, std::sin(a) * d, 0.12f, 0, h * 0.5f, 4, shade(kBark, 1.15f));
        }
    crown(b, {0, h * 0.42f, 0}, r, h * 0.58f, leaves, far ? 6 : 10);
}

// ---- animals --------------------------------------------------------------------------------

// A grazing beast, its head down to the grass along +Z. size.x is its height at the shoulder.
void beast(Builder& b, float k, Color hide, bool horns, bool goat) {
    float body = goat ? 0.45f : 0.8f;
    b.box({-0.3f * k, 0.55f * k, -0.7f * k}, {0.3f * k, (0.55f + body * 0.55f) * k, 0.6f * k}, hide);
    // The legs rise to 0.58, just inside the body that starts at 0.55, so the two overlap at any
    // scale.
    for (float sx : {-0.2f, 0.2f})
        for (float z : {-0.55f, 0.45f})
            b.box({(sx - 0.07f) * k, 0, (z - 0.07f) * k}, {(sx + 0.07f) * k, 0.58f * k, (z + 0.07f) * k},
                  shade(hide, 0.8f));
    // Neck down to the head at the grass.
    b.box({-0.14f * k, 0.25f * k, 0.55f * k}, {0.14f * k, 0.85f * k, 0.8f * k}, shade(hide, 0.95f));
    b.box({-0.13f * k, 0.05f * k, 0.75f * k}, {0.13f * k, 0.35f * k, 1.05f * k}, shade(hide, 0.9f));
    if (horns)
        for (float sx : {-1.0f, 1.0f})
            b.box({sx * 0.12f * k - 0.03f * k, 0.35f * k, 0.8f * k}, {sx * 0.22f * k + 0.03f * k, 0.42f * k, 0.86f * k},
                  {0.85f, 0.82f, 0.72f, 1});
    if (!goat)
        b.box({-0.2f * k, (0.55f + body * 0.55f) * k, 0.25f * k}, {0.2f * k, (0.7f + body * 0.55f) * k, 0.5f * k},
              hide);  // hump
}

void cow(Builder& b, Vec3 s, const std::vector<Material>& m) {
    // A size of 1.3 gives scale 1. The lower limit matters because the size is passed on without a
    // default: a size of 0 still draws a small animal.
    beast(b, std::max(0.5f, s.x / 1.3f), matColor(m, 0, {0.90f, 0.88f, 0.82f, 1}), true, false);
}
void goat(Builder& b, Vec3 s, const std::vector<Material>& m) {
    beast(b, std::max(0.3f, s.x / 0.7f) * 0.55f, matColor(m, 0, {0.30f, 0.24f, 0.20f, 1}), true, true);
}

// A kind whose far level is its own shape built coarse (`far` true).
template <void (*F)(Builder&, Vec3, const std::vector<Material>&, bool)>
MeshKind coarseFar(Vec3 usual, GroundRole ground = GroundRole::None) {
    // The builders capture nothing and read the size from this static, of which there is one for
    // each F. Registering a second kind with the same F would overwrite the first one's size, so
    // each kind needs a shape function of its own.
    static Vec3 u;
    u = usual;
    return {[](Builder& b, const MeshInput& in) { F(b, withDefault(in.size, u), in.materials, false); },
            [](Builder& b, const MeshInput& in) { F(b, withDefault(in.size, u), in.materials, true); }, false, ground};
}

}  // namespace

// Each entry gives a near builder and, except for the road, cow and goat, a coarse far one. Both
// repeat the same usual size and fallback colour, since a difference would show as a jump when the
// levels swap; change them together.
void registerCountrysideMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kField), {[](Builder& b, const MeshInput& in) {
                                          field(b, withDefault(in.size, {30, 1, 24}), in.materials, false);
                                      },
                                      [](Builder& b, const MeshInput& in) {
                                          field(b, withDefault(in.size, {30, 1, 24}), in.materials, true);
                                      },
                                      false, GroundRole::Settles});
    r.add(std::string(mesh::kDitch), {[](Builder& b, const MeshInput& in) {
                                          ditch(b, withDefault(in.size, {1.2f, 1, 40}), in.materials);
                                      },
                                      [](Builder& b, const MeshInput& in) {
                                          Vec3 s = withDefault(in.size, {1.2f, 1, 40});
                                          Color c = matColor(in.materials, 0, {0.30f, 0.45f, 0.55f, 1});
                                          b.quad({-s.x / 2, 0.1f, -s.z / 2}, {-s.x / 2, 0.1f, s.z / 2},
                                                 {s.x / 2, 0.1f, s.z / 2}, {s.x / 2, 0.1f, -s.z / 2}, c, 0.12f);
                                      }});
    r.add(std::string(mesh::kCountryRoad), {[](Builder& b, const MeshInput& in) {
              road(b, withDefault(in.size, {5, 1, 60}), in.materials);
          }});
    r.add(std::string(mesh::kRoadVehicle),
          {[](Builder& b, const MeshInput& in) { vehicle(b, in.size, in.materials); },
           [](Builder& b, const MeshInput& in) {
               // Far off, a block of the body's colour as long as the vehicle.
               int kind = static_cast<int>(variant(in.materials));
               // Lengths follow the near shapes: the lorry's body and cab span -3.6 to 3.6 m,
               // hence 7.2, and the cart with its beasts spans 5 m.
               float l = kind == 2 ? 7.2f : kind == 3 ? 5.0f : kind == 5 ? 1.6f : kind == 1 ? 2.4f : 3.6f;
               b.box({-0.8f, 0.3f, -l / 2}, {0.8f, kind == 2 ? 3.0f : 1.4f, l / 2},
                     matColor(in.materials, 0, {0.80f, 0.20f, 0.15f, 1}));
           }});
    r.add(std::string(mesh::kVillageHouse),
          {[](Builder& b, const MeshInput& in) {
               villageHouse(b, withDefault(in.size, {7, 3, 6}), in.materials);
           },
           [](Builder& b, const MeshInput& in) {
               Vec3 s = withDefault(in.size, {7, 3, 6});
               // 1.9 is the house plus the 0.9 of its width that the yard adds, and 0.5 m stands
               // for the parapet.
               farBlock(b, {s.x * (variant(in.materials) == 2 ? 1.9f : 1), s.y + 0.5f, s.z}, in.materials,
                        {0.80f, 0.62f, 0.45f, 1});
           },
           false, GroundRole::Settles});
    r.add(std::string(mesh::kWaterTower),
          {[](Builder& b, const MeshInput& in) {
               waterTower(b, withDefault(in.size, {6, 16, 6}), in.materials);
           },
           [](Builder& b, const MeshInput& in) {
               Vec3 s = withDefault(in.size, {6, 16, 6});
               b.box({-0.8f, 0, -0.8f}, {0.8f, s.y * 0.7f, 0.8f}, matColor(in.materials, 0, {0.78f, 0.77f, 0.74f, 1}));
               b.cylinderY(0, 0, s.x / 2, s.y * 0.7f, s.y, 5, matColor(in.materials, 0, {0.78f, 0.77f, 0.74f, 1}));
           }});
    r.add(std::string(mesh::kBrickKiln), {[](Builder& b, const MeshInput& in) {
                                              brickKiln(b, withDefault(in.size, {14, 24, 9}), in.materials);
                                          },
                                          [](Builder& b, const MeshInput& in) {
                                              Vec3 s = withDefault(in.size, {14, 24, 9});
                                              Color c = matColor(in.materials, 0, {0.66f, 0.32f, 0.22f, 1});
                                              b.box({-1, 0, -1}, {1, s.y, 1}, c);
                                              b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, 1.4f, s.z / 2}, shade(c, 0.8f));
                                          }});
    r.add(
        std::string(mesh::kTemple),
        {[](Builder& b, const MeshInput& in) {
             temple(b, withDefault(in.size, {7, 12, 7}), in.materials);
         },
         [](Builder& b, const MeshInput& in) {
             Vec3 s = withDefault(in.size, {7, 12, 7});
             // Only the sanctum's block remains, 4.2 m square and 4.8 m high at the usual size,
             // with one cone up to the full height in place of tiers and finial.
             farBlock(b, {s.x * 0.6f, s.y * 0.4f, s.x * 0.6f}, in.materials, {0.94f, 0.90f, 0.80f, 1});
             b.cone({0, s.y * 0.4f, 0}, s.x * 0.3f, s.y * 0.6f, 4, matColor(in.materials, 0, {0.94f, 0.90f, 0.80f, 1}));
         }});
    r.add(std::string(mesh::kMosque),
          {[](Builder& b, const MeshInput& in) {
               mosque(b, withDefault(in.size, {10, 12, 8}), in.materials);
           },
           [](Builder& b, const MeshInput& in) {
               Vec3 s = withDefault(in.size, {10, 12, 8});
               farBlock(b, {s.x, s.y * 0.45f, s.z}, in.materials, {0.93f, 0.93f, 0.90f, 1});
               // Rim and top match the near dome, 0.3 of the width and 0.85 of the height; the
               // minarets are left out.
               b.cone({0, s.y * 0.45f, 0}, s.x * 0.3f, s.y * 0.4f, 5, {0.35f, 0.62f, 0.45f, 1});
           }});
    r.add(std::string(mesh::kShrine), {[](Builder& b, const MeshInput& in) {
                                           shrine(b, withDefault(in.size, {1.6f, 2.4f, 1.6f}), in.materials);
                                       },
                                       [](Builder& b, const MeshInput& in) {
                                           Vec3 s = withDefault(in.size, {1.6f, 2.4f, 1.6f});
                                           Color c = matColor(in.materials, 0, kWhitewash);
                                           b.box({-s.x / 2, 0, -s.x / 2}, {s.x / 2, s.y * 0.6f, s.x / 2}, c);
                                           b.cone({0, s.y * 0.6f, 0}, s.x / 2, s.y * 0.4f, 4, c);
                                       }});
    // The usual length is 0, so wires appear when the caller gives the distance to the next pole.
    r.add(std::string(mesh::kLinePole), coarseFar<linePole>({1, 7, 0}));
    r.add(std::string(mesh::kFence), {[](Builder& b, const MeshInput& in) {
                                          fence(b, withDefault(in.size, {1, 1.2f, 20}), in.materials);
                                      },
                                      [](Builder& b, const MeshInput& in) {
                                          Vec3 s = withDefault(in.size, {1, 1.2f, 20});
                                          b.quad({0, 0, -s.z / 2}, {0, 0, s.z / 2}, {0, s.y, s.z / 2},
                                                 {0, s.y, -s.z / 2},
                                                 shade(matColor(in.materials, 0, {0.50f, 0.42f, 0.32f, 1}), 0.7f));
                                      }});
    r.add(std::string(mesh::kPalmTree), coarseFar<palm>({6, 10, 6}));
    r.add(std::string(mesh::kMangoTree),
          {[](Builder& b, const MeshInput& in) {
               // The crown starts at 0.28 of the height here and at 0.45 for the neem, which makes
               // the mango squat and the neem tall-stemmed.
               roundTree(b, withDefault(in.size, {9, 9, 9}), in.materials, {0.16f, 0.36f, 0.14f, 1}, 0.28f, false);
           },
           [](Builder& b, const MeshInput& in) {
               roundTree(b, withDefault(in.size, {9, 9, 9}), in.materials, {0.16f, 0.36f, 0.14f, 1}, 0.28f, true);
           }});
    r.add(std::string(mesh::kNeemTree),
          {[](Builder& b, const MeshInput& in) {
               roundTree(b, withDefault(in.size, {7, 11, 7}), in.materials, {0.36f, 0.55f, 0.22f, 1}, 0.45f, false);
           },
           [](Builder& b, const MeshInput& in) {
               roundTree(b, withDefault(in.size, {7, 11, 7}), in.materials, {0.36f, 0.55f, 0.22f, 1}, 0.45f, true);
           }});
    r.add(std::string(mesh::kBanyanTree), coarseFar<banyan>({18, 12, 18}));
    r.add(std::string(mesh::kCow), {[](Builder& b, const MeshInput& in) { cow(b, in.size, in.materials); }});
    r.add(std::string(mesh::kGoat), {[](Builder& b, const MeshInput& in) { goat(b, in.size, in.materials); }});
}

}  // namespace ml::meshes
