// What makes one station unlike another: a halt's shelter, a town platform's canopy, a
// terminus's arched hall; and the coach door leaves that open at a platform.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/MeshKindRegistry.h"
#include "platform/render/MeshShape.h"
#include "world/meshes/CoachDoors.h"
#include "world/meshes/MeshKinds.h"
#include "world/meshes/WorldMeshKinds.h"

namespace ml::meshes {

using namespace ml::render;

namespace {

const Color kLampLight{1, 0.93f, 0.72f, 1};
const Color kWood{0.52f, 0.33f, 0.18f, 1};

void bench(Builder& b, float x, float z, float length) {
    b.box({x - 0.22f, 0.42f, z - length / 2}, {x + 0.22f, 0.5f, z + length / 2}, kWood);
    b.box({x + 0.18f, 0.5f, z - length / 2}, {x + 0.24f, 0.95f, z + length / 2}, kWood);
    for (float e : {-1.0f, 1.0f})
        b.box({x - 0.2f, 0, z + e * (length / 2 - 0.2f) - 0.04f},
              {x + 0.2f, 0.42f, z + e * (length / 2 - 0.2f) + 0.04f}, kDark);
}

void shelter(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color frame = matColor(m, 0, {0.30f, 0.42f, 0.34f, 1});
    Color roof = matColor(m, 1, {0.55f, 0.22f, 0.16f, 1});
    float d = s.x, h = s.y, l = s.z;
    // Back wall with a window band, the two end walls half as deep; open towards the track.
    b.box({d / 2 - 0.12f, 0, -l / 2}, {d / 2, h - 0.3f, l / 2}, shade(frame, 1.25f));
    b.box({d / 2 - 0.14f, h * 0.45f, -l / 2 + 0.4f}, {d / 2 - 0.12f, h * 0.75f, l / 2 - 0.4f}, kGlass, 0.2f);
    for (float e : {-1.0f, 1.0f}) {
        b.box({-d * 0.1f, 0, e * l / 2 - 0.06f}, {d / 2, h - 0.3f, e * l / 2 + 0.06f}, shade(frame, 1.15f));
        b.box({-d / 2 + 0.1f, 0, e * (l / 2 - 0.1f) - 0.07f}, {-d / 2 + 0.24f, h, e * (l / 2 - 0.1f) + 0.07f},
              frame);  // front post
    }
    // The roof slopes down to the back, over the posts and a little past them.
    Vec3 f0{-d / 2 - 0.4f, h + 0.05f, -l / 2 - 0.3f}, f1{-d / 2 - 0.4f, h + 0.05f, l / 2 + 0.3f};
    Vec3 k0{d / 2 + 0.3f, h - 0.35f, -l / 2 - 0.3f}, k1{d / 2 + 0.3f, h - 0.35f, l / 2 + 0.3f};
    b.quad(f0, f1, k1, k0, roof);
    b.quad(f0 + Vec3{0, -0.12f, 0}, k0 + Vec3{0, -0.12f, 0}, k1 + Vec3{0, -0.12f, 0}, f1 + Vec3{0, -0.12f, 0},
           shade(roof, 0.6f));
    b.box({-d / 2 - 0.4f, h - 0.2f, -l / 2 - 0.3f}, {-d / 2 - 0.3f, h + 0.05f, l / 2 + 0.3f}, shade(roof, 0.8f));
    bench(b, d / 2 - 0.45f, 0, l * 0.6f);
    b.box({-d / 2 + 0.3f, h - 0.55f, -0.3f}, {-d / 2 + 0.5f, h - 0.4f, 0.3f}, kLampLight, 0.9f);  // lamp under the roof
    // The ticket window in the end wall: a hatch and a small sill.
    b.box({d * 0.1f, 1.0f, -l / 2 - 0.08f}, {d * 0.4f, 1.6f, -l / 2 - 0.06f}, kGlass, 0.4f);
    b.box({d * 0.05f, 0.95f, -l / 2 - 0.3f}, {d * 0.45f, 1.0f, -l / 2 - 0.06f}, kWood);
}

void canopy(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color column = matColor(m, 0, {0.24f, 0.34f, 0.30f, 1});
    Color roof = matColor(m, 1, {0.70f, 0.68f, 0.62f, 1});
    float w = s.x, h = s.y, l = s.z;
    // A shallow roof falling from the track's edge to a gutter over the columns, with a
    // fascia along the front that the driver sees.
    Vec3 a{-w / 2, h + 0.35f, -l / 2}, a2{-w / 2, h + 0.35f, l / 2};
    Vec3 c{w / 2, h, -l / 2}, c2{w / 2, h, l / 2};
    b.quad(a, a2, c2, c, roof);
    b.quad(a + Vec3{0, -0.1f, 0}, c + Vec3{0, -0.1f, 0}, c2 + Vec3{0, -0.1f, 0}, a2 + Vec3{0, -0.1f, 0},
           shade(roof, 0.55f));
    b.box({-w / 2 - 0.08f, h - 0.2f, -l / 2}, {-w / 2, h + 0.45f, l / 2}, {0.93f, 0.93f, 0.88f, 1});
    b.box({w / 2 - 0.1f, h - 0.1f, -l / 2}, {w / 2 + 0.05f, h + 0.05f, l / 2}, column);
    // Columns down the platform's back half, each with a bracket to the front and a lamp.
    int n = std::max(2, static_cast<int>(l / 9));
    float step = l / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        float z = -l / 2 + step * (static_cast<float>(i) + 0.5f);
        b.cylinderY(w * 0.25f, z, 0.12f, 0, h, 6, column);
        b.box({-w / 2 + 0.1f, h - 0.12f, z - 0.06f}, {w / 2 - 0.1f, h, z + 0.06f}, column);
        b.box({-w * 0.2f - 0.2f, h - 0.45f, z - 0.2f}, {-w * 0.2f + 0.2f, h - 0.3f, z + 0.2f}, kLampLight, 0.9f);
    }
    // A clock hung from the roof in the middle, facing both ways along the platform.
    b.box({-0.5f, h - 1.1f, -0.08f}, {0.5f, h - 0.1f, 0.08f}, kDark);
    b.discZ({0, h - 0.6f, 0.09f}, 0.42f, 12, {0.96f, 0.96f, 0.92f, 1}, 0.3f);
    b.discZ({0, h - 0.6f, -0.09f}, 0.42f, 12, {0.96f, 0.96f, 0.92f, 1}, 0.3f);
    bench(b, w * 0.38f, -step / 2, 2.2f);
    bench(b, w * 0.38f, step / 2, 2.2f);
}

void trainShed(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color iron = matColor(m, 0, {0.28f, 0.30f, 0.33f, 1});
    Color roof = matColor(m, 1, {0.50f, 0.52f, 0.55f, 1});
    float w = s.x, h = s.y, l = s.z;
    const int kSegs = 8;
    float spring = h * 0.55f;
    // The arch: an ellipse from the springing on one side over the crown to the other.
    auto arch = [&](int i) {
        float t = 3.14159265f * static_cast<float>(i) / kSegs;
        return Vec3{-std::cos(t) * w / 2, spring + std::sin(t) * (h - spring), 0};
    };
    const Color glass{0.62f, 0.74f, 0.80f, 1};
    for (int i = 0; i < kSegs; ++i) {
        Vec3 p = arch(i), q = arch(i + 1);
        bool crown = i == kSegs / 2 - 1 || i == kSegs / 2;
        Color c = crown ? glass : shade(roof, 0.9f + 0.04f * static_cast<float>(i % 2));
        b.quad(p + Vec3{0, 0, -l / 2}, p + Vec3{0, 0, l / 2}, q + Vec3{0, 0, l / 2}, q + Vec3{0, 0, -l / 2}, c,
               crown ? 0.2f : 0);
        // The glazed end screens: the arch's upper part closed down to a straight bottom edge.
        for (float e : {-1.0f, 1.0f}) {
            float bottom = spring + (h - spring) * 0.35f;
            if (p.y <= bottom && q.y <= bottom) continue;
            Vec3 pb{p.x, std::min(p.y, bottom), e * l / 2}, qb{q.x, std::min(q.y, bottom), e * l / 2};
            b.quad(pb, {p.x, p.y, e * l / 2}, {q.x, q.y, e * l / 2}, qb, shade(glass, 0.85f), 0.15f);
        }
    }
    // Ribs under the roof and the columns at their feet, every 12 m.
    int ribs = std::max(2, static_cast<int>(l / 12) + 1);
    for (int r = 0; r < ribs; ++r) {
        float z = -l / 2 + l * static_cast<float>(r) / static_cast<float>(ribs - 1);
        for (int i = 0; i < kSegs; ++i) {
            Vec3 p = arch(i), q = arch(i + 1);
            Vec3 pi = p * 0.97f + Vec3{0, spring * 0.03f, 0}, qi = q * 0.97f + Vec3{0, spring * 0.03f, 0};
            b.quad({pi.x, pi.y, z - 0.15f}, {qi.x, qi.y, z - 0.15f}, {qi.x, qi.y, z + 0.15f}, {pi.x, pi.y, z + 0.15f},
                   iron);
            b.quad({p.x, p.y, z}, {q.x, q.y, z}, {qi.x, qi.y, z}, {pi.x, pi.y, z}, shade(iron, 0.8f));
        }
        for (float side : {-1.0f, 1.0f})
            b.box({side * w / 2 - 0.25f, 0, z - 0.25f}, {side * w / 2 + 0.25f, spring, z + 0.25f}, iron);
    }
    // Along each side a beam that carries the ribs.
    for (float side : {-1.0f, 1.0f})
        b.box({side * w / 2 - 0.3f, spring - 0.5f, -l / 2}, {side * w / 2 + 0.3f, spring, l / 2}, shade(iron, 0.9f));
}

void farShed(Builder& b, Vec3 size, const std::vector<Material>& m) {
    Vec3 s = withDefault(size, {16, 12, 120});
    Color roof = matColor(m, 1, {0.50f, 0.52f, 0.55f, 1});
    float w = s.x, h = s.y, l = s.z, spring = h * 0.55f;
    Vec3 a{-w / 2, spring, 0}, c{0, h, 0}, d{w / 2, spring, 0};
    b.quad(a + Vec3{0, 0, -l / 2}, a + Vec3{0, 0, l / 2}, c + Vec3{0, 0, l / 2}, c + Vec3{0, 0, -l / 2}, roof);
    b.quad(c + Vec3{0, 0, -l / 2}, c + Vec3{0, 0, l / 2}, d + Vec3{0, 0, l / 2}, d + Vec3{0, 0, -l / 2},
           shade(roof, 0.85f));
}

void doorLeaf(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color paint = paintOf(m, matColor(m, 0, {0.12f, 0.30f, 0.62f, 1}));
    float t = s.x, h = s.y, w = s.z;
    b.box({0, 0, -w / 2}, {t, h, w / 2}, shade(paint, 0.75f));
    b.box({t, h * 0.55f, -w * 0.32f}, {t + 0.01f, h * 0.88f, w * 0.32f}, kGlass, 0.3f);
    b.box({t, h * 0.42f, -w * 0.38f}, {t + 0.04f, h * 0.48f, -w * 0.3f}, {0.75f, 0.75f, 0.72f, 1});
}

}  // namespace

void registerStationMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kStationShelter), {[](Builder& b, const MeshInput& in) {
              shelter(b, withDefault(in.size, {2.6f, 2.7f, 6}), in.materials);
          }});
    r.add(std::string(mesh::kPlatformCanopy), {[](Builder& b, const MeshInput& in) {
              canopy(b, withDefault(in.size, {4.4f, 3.6f, 60}), in.materials);
          }});
    r.add(std::string(mesh::kTrainShed), {[](Builder& b, const MeshInput& in) {
                                              trainShed(b, withDefault(in.size, {16, 12, 120}), in.materials);
                                          },
                                          [](Builder& b, const MeshInput& in) { farShed(b, in.size, in.materials); }});
    r.add(std::string(mesh::kCoachDoor), {[](Builder& b, const MeshInput& in) {
              doorLeaf(b,
                       withDefault(in.size, {0.06f, mesh::kCoachDoorTop - mesh::kCoachDoorSill, mesh::kCoachDoorWidth}),
                       in.materials);
          }});
}

}  // namespace ml::meshes
