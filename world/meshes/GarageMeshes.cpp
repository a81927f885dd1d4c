// The engine shed of the garage: the shed around the turntable, and the turntable's deck.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/MeshKindRegistry.h"
#include "platform/render/MeshShape.h"
#include "world/meshes/MeshKinds.h"
#include "world/meshes/WorldMeshKinds.h"

namespace ml::meshes {

using namespace ml::render;

namespace {

constexpr Color kConcrete{0.46f, 0.45f, 0.43f, 1};
constexpr Color kBrick{0.52f, 0.27f, 0.20f, 1};
constexpr Color kGirder{0.20f, 0.22f, 0.25f, 1};
constexpr Color kRail{0.55f, 0.55f, 0.57f, 1};
constexpr Color kSleeper{0.30f, 0.22f, 0.16f, 1};
constexpr Color kSkylight{0.85f, 0.88f, 0.80f, 1};
constexpr float kFloor = 0.2f;  // the floor's top

// A triangle facing away from `behind` (the roof and the pit are seen from one side only).
void facing(Builder& b, Vec3 p, Vec3 q, Vec3 r, Vec3 behind, Color c, float glow = 0) {
    if (dot(cross(q - p, r - p), p - behind) < 0) std::swap(q, r);
    b.tri(p, q, r, c, glow);
}

// A pair of rails on sleepers from z0 to z1 (rail tops at 0.52, as on the line).
void stubTrack(Builder& b, float z0, float z1, float sleeperTop) {
    for (float z = z0 + 0.3f; z < z1; z += 0.7f)
        b.box({-1.3f, sleeperTop - 0.12f, z - 0.13f}, {1.3f, sleeperTop, z + 0.13f}, kSleeper);
    for (float x : {-0.84f, 0.84f}) b.box({x - 0.05f, sleeperTop, z0}, {x + 0.05f, 0.52f, z1}, kRail);
}

// The shed, open towards -Z where the camera stands: a floor with the turntable's pit (radius
// `r` at the origin), brick walls with tall lit windows, roof trusses under skylights, stalls
// with their tracks radiating from the pit, hanging lamps and the clutter of a working shed.
void engineShed(Builder& b, Vec3 s, const std::vector<Material>& m) {
    const float r = s.x, half = s.z / 2, high = s.y;
    const Color wall = matColor(m, 0, kBrick);
    // The floor around the pit in four slabs, the pit (shallow: the rails on the deck stand at
    // the line's height) with its rim and the ring rail the deck's wheels run on. The floor
    // stands a little above the rolling stock's origin, where the renderer lays its land.
    const float floor = kFloor, pit = 0.05f;
    b.box({-half, -0.1f, r}, {half, floor, half}, kConcrete);
    b.box({-half, -0.1f, -half}, {half, floor, -r}, kConcrete);
    b.box({-half, -0.1f, -r}, {-r, floor, r}, kConcrete);
    b.box({r, -0.1f, -r}, {half, floor, r}, kConcrete);
    b.cylinderY(0, 0, r, 0, pit, 24, shade(kConcrete, 0.6f));
    auto corner = [](float a) {
        float c = std::cos(a), sn = std::sin(a), k = 1 / std::max(std::abs(c), std::abs(sn));
        return Vec3{c * k, 0, sn * k};
    };
    for (int i = 0; i < 24; ++i) {
        float a0 = 2 * kPi * i / 24, a1 = 2 * kPi * (i + 1) / 24;
        Vec3 p0{r * std::cos(a0), 0, r * std::sin(a0)}, p1{r * std::cos(a1), 0, r * std::sin(a1)};
        Vec3 c0 = corner(a0) * r, c1 = corner(a1) * r;
        facing(b, {p0.x, floor, p0.z}, {p1.x, floor, p1.z}, {c1.x, floor, c1.z}, {0, -1, 0}, kConcrete);
        facing(b, {p0.x, floor, p0.z}, {c1.x, floor, c1.z}, {c0.x, floor, c0.z}, {0, -1, 0}, kConcrete);
        facing(b, {p0.x, floor, p0.z}, {p1.x, floor, p1.z}, {p1.x, pit, p1.z}, {0, pit, 0}, kGirder);
        facing(b, {p0.x, floor, p0.z}, {p1.x, pit, p1.z}, {p0.x, pit, p0.z}, {0, pit, 0}, kGirder);
        float rr = r - 0.5f;
        b.box({rr * std::cos(a0) - 0.06f, pit, rr * std::sin(a0) - 0.06f},
              {rr * std::cos(a0) + 0.06f, pit + 0.04f, rr * std::sin(a0) + 0.06f}, kRail);
    }
    b.cylinderY(0, 0, 0.8f, pit, pit + 0.08f, 8, kGirder);  // the king pin
    // Stalls: tracks from the pit's edge into the shed, one straight behind and two angled.
    const Mat4 base = b.xf;
    for (float yaw : {0.0f, -35.0f, 35.0f, 180.0f}) {
        b.xf = base * Mat4::trs({}, Quat::euler(0, yaw, 0), {1, 1, 1});
        stubTrack(b, r + 0.05f, half - 0.5f, 0.34f);
        b.box({-1.5f, kFloor, half - 1.2f}, {1.5f, 1.2f, half - 0.6f}, {0.75f, 0.12f, 0.1f, 1});  // buffer stop
    }
    b.xf = base;
    // Walls: the back and both sides, brick with tall windows that glow with the day outside.
    auto windows = [&](Vec3 a, Vec3 dir, Vec3 outward, int n, float len) {
        for (int i = 0; i < n; ++i) {
            float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) * len;
            Vec3 c = a + dir * t + outward * -0.02f;
            Vec3 w = dir * 1.1f;
            Vec3 lo{c.x - std::abs(w.x) - std::abs(outward.x) * 0.01f, 2.5f,
                    c.z - std::abs(w.z) - std::abs(outward.z) * 0.01f};
            Vec3 hi{c.x + std::abs(w.x) + std::abs(outward.x) * 0.01f, high * 0.7f,
                    c.z + std::abs(w.z) + std::abs(outward.z) * 0.01f};
            b.box(lo, hi, kSkylight, 0.7f);
            b.box({lo.x - std::abs(dir.x) * 0.01f, (lo.y + hi.y) / 2 - 0.05f, lo.z - std::abs(dir.z) * 0.01f},
                  {hi.x + std::abs(dir.x) * 0.01f, (lo.y + hi.y) / 2 + 0.05f, hi.z + std::abs(dir.z) * 0.01f}, kGirder);
        }
    };
    b.box({-half, 0, half}, {half, high, half + 0.6f}, wall);
    b.box({-half - 0.6f, 0, -half}, {-half, high, half + 0.6f}, wall);
    b.box({half, 0, -half}, {half + 0.6f, high, half + 0.6f}, wall);
    b.box({-half, 0, -half - 0.6f}, {half, high, -half}, wall);
    windows({-half + 1.5f, 0, half}, {1, 0, 0}, {0, 0, 1}, 6, s.z - 3);
    windows({-half, 0, -half + 2}, {0, 0, 1}, {-1, 0, 0}, 5, s.z - 4);
    windows({half, 0, -half + 2}, {0, 0, 1}, {1, 0, 0}, 5, s.z - 4);
    for (float x : {-half, half})  // pilasters
        for (float z = -half + 1; z < half; z += s.z / 5)
            b.box({x - 0.3f, 0, z - 0.3f}, {x + 0.3f, high, z + 0.3f}, shade(wall, 0.8f));
    // A pitched roof with its ridge along the shed, seen from below: trusses across, rafters,
    // and skylights in both slopes.
    const float rise = 4, eave = high;
    auto roofY = [&](float x) { return eave + rise * (1 - std::abs(x) / (half + 0.6f)); };
    for (float sx : {-1.0f, 1.0f}) {
        Vec3 a{sx * (half + 0.6f), eave, -half - 0.6f}, c{0, eave + rise, half + 0.6f};
        facing(b, a, {0, eave + rise, -half - 0.6f}, c, {0, eave + rise + 5, 0}, shade(kGirder, 1.3f));
        facing(b, a, c, {sx * (half + 0.6f), eave, half + 0.6f}, {0, eave + rise + 5, 0}, shade(kGirder, 1.3f));
        for (float z = -half + 3; z < half - 2; z += s.z / 4) {
            float x0 = sx * half * 0.3f, x1 = sx * half * 0.6f;
            facing(b, {x0, roofY(x0) - 0.05f, z}, {x1, roofY(x1) - 0.05f, z}, {x1, roofY(x1) - 0.05f, z + 3},
                   {0, eave + rise + 5, 0}, kSkylight, 0.8f);
            facing(b, {x0, roofY(x0) - 0.05f, z}, {x1, roofY(x1) - 0.05f, z + 3}, {x0, roofY(x0) - 0.05f, z + 3},
                   {0, eave + rise + 5, 0}, kSkylight, 0.8f);
        }
    }
    for (float z : {-half - 0.3f, half + 0.3f})  // the gables
        facing(b, {-half - 0.6f, eave, z}, {half + 0.6f, eave, z}, {0, eave + rise, z}, {0, eave, 0}, wall);
    for (float z = -half + 1; z <= half; z += s.z / 6) {
        b.box({-half, eave - 0.35f, z - 0.15f}, {half, eave, z + 0.15f}, kGirder);
        for (float x = -half + 3; x < half - 2; x += 3)
            b.box({x - 0.08f, eave, z - 0.08f}, {x + 0.08f, roofY(std::abs(x) + 0.1f) - 0.1f, z + 0.08f}, kGirder);
    }
    // Lamps hanging over the turntable.
    for (float x : {-6.0f, 6.0f})
        for (float z : {-4.0f, 6.0f}) {
            b.box({x - 0.02f, high * 0.75f, z - 0.02f}, {x + 0.02f, high, z + 0.02f}, kGirder);
            b.cone({x, high * 0.75f - 0.3f, z}, 0.6f, 0.3f, 8, kGirder);
            b.cylinderY(x, z, 0.25f, high * 0.75f - 0.42f, high * 0.75f - 0.3f, 8, {1, 0.9f, 0.7f, 1}, 1);
        }
    // The clutter of a working shed: oil drums, a workbench, a tool rack, a wheel set.
    for (int i = 0; i < 4; ++i)
        b.cylinderY(-half + 2.0f + 0.9f * static_cast<float>(i % 2), half - 6.0f - 0.9f * static_cast<float>(i / 2),
                    0.4f, kFloor, 1.3f, 8, i % 2 ? Color{0.15f, 0.35f, 0.55f, 1} : Color{0.7f, 0.3f, 0.1f, 1});
    b.box({half - 3.5f, kFloor, half - 10}, {half - 2.5f, 1.1f, half - 6}, {0.45f, 0.32f, 0.2f, 1});
    b.box({half - 0.6f, 1.5f, half - 10}, {half - 0.5f, 3.5f, half - 6}, {0.35f, 0.3f, 0.25f, 1});
    for (float z : {half - 9.5f, half - 8.5f, half - 7.5f, half - 6.5f})
        b.box({half - 0.7f, 2.0f, z - 0.05f}, {half - 0.6f, 3.2f, z + 0.05f}, kRail);
    for (float x : {-0.84f, 0.84f})
        b.cylinderY(-half + 3 + x, -half + 6, 0.5f, kFloor, kFloor + 0.12f, 10, shade(kRail, 0.6f));
}

// The turntable's deck, along Z: two girders, a floor, the rails, a walkway rail on each side
// and the operator's hut at the +X end of one side.
void turntable(Builder& b, Vec3 s, const std::vector<Material>& m) {
    const float half = s.z / 2;
    const Color steel = matColor(m, 0, kGirder);
    for (float x : {-1.5f, 1.5f}) {
        b.box({x - 0.15f, 0.1f, -half}, {x + 0.15f, 0.22f, half}, steel);
        for (float end : {-1.0f, 1.0f})  // the carriage wheels at the ends, on the ring rail
            b.cylinderZ(x, 0.15f, 0.07f, end * half - 0.25f, end * half + 0.05f, 6, shade(steel, 0.7f));
    }
    b.box({-2.2f, 0.12f, -half}, {2.2f, 0.22f, half}, {0.36f, 0.30f, 0.24f, 1});  // timber floor
    stubTrack(b, -half, half, 0.3f);
    for (float x : {-2.15f, 2.15f}) {
        b.box({x - 0.03f, 1.05f, -half + 0.5f}, {x + 0.03f, 1.1f, half - 0.5f}, {0.85f, 0.7f, 0.15f, 1});
        for (float z = -half + 0.5f; z <= half - 0.4f; z += 2.5f)
            b.box({x - 0.03f, 0.18f, z - 0.03f}, {x + 0.03f, 1.1f, z + 0.03f}, {0.85f, 0.7f, 0.15f, 1});
    }
    b.box({2.3f, 0.12f, -half + 0.5f}, {3.8f, 2.4f, -half + 2.0f}, {0.7f, 0.62f, 0.35f, 1});  // the hut
    b.box({2.2f, 2.4f, -half + 0.4f}, {3.9f, 2.6f, -half + 2.1f}, shade(steel, 1.2f));
    b.box({3.81f, 1.2f, -half + 0.8f}, {3.83f, 2.0f, -half + 1.7f}, kGlass);
}

}  // namespace

void registerGarageMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kEngineShed), {[](Builder& b, const MeshInput& in) {
                                               engineShed(b, withDefault(in.size, {11, 10, 48}), in.materials);
                                           },
                                           nullptr, false, GroundRole::None});
    r.add(std::string(mesh::kTurntable), {[](Builder& b, const MeshInput& in) {
                                              turntable(b, withDefault(in.size, {4.4f, 1, 21}), in.materials);
                                          },
                                          nullptr, false, GroundRole::None});
}

}  // namespace ml::meshes
