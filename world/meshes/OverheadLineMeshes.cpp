// The overhead line of an electrified journey: a mast beside the track every span, its arm
// over the track and the contact wire with the catenary above it to the next mast.
#include <string>

#include "platform/render/MeshKindRegistry.h"
#include "platform/render/MeshShape.h"
#include "world/meshes/MeshKinds.h"
#include "world/meshes/WorldMeshKinds.h"

namespace ml::meshes {

using namespace ml::render;

namespace {

const Color kWire{0.16f, 0.14f, 0.12f, 1};

// The contact wire at `y` over the track centre and the catenary 1.2 m above it, joined by
// droppers; both run from the mast (z = 0) to the next one (z = span).
void wires(Builder& b, float y, float span) {
    b.box({-0.025f, y, 0}, {0.025f, y + 0.04f, span}, kWire);
    b.box({-0.025f, y + 1.2f, 0}, {0.025f, y + 1.24f, span}, kWire);
    for (float z = span / 4; z < span - 1; z += span / 4)
        b.box({-0.01f, y + 0.04f, z}, {0.01f, y + 1.2f, z + 0.02f}, kWire);
}

void mast(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color steel = matColor(m, 0, {0.50f, 0.52f, 0.50f, 1});
    float x = s.x, y = s.y, span = s.z;
    bool wireOnly = !m.empty() && m[0].texture == "wire";
    if (wireOnly) {
        b.box({-0.3f, y + 1.24f, -0.05f}, {0.3f, y + 1.5f, 0.05f}, steel);  // a bracket from the roof
    } else {
        float dir = x < 0 ? -1.0f : 1.0f;
        b.box({x - 0.35f, 0, -0.35f}, {x + 0.35f, 0.35f, 0.35f}, {0.58f, 0.57f, 0.54f, 1});  // footing
        b.box({x - 0.13f, 0.35f, -0.13f}, {x + 0.13f, y + 2.0f, 0.13f}, steel);              // the mast, an H beam
        b.box({x - dir * 0.14f - 0.03f, 0.35f, -0.16f}, {x - dir * 0.14f + 0.03f, y + 2.0f, 0.16f}, shade(steel, 0.8f));
        // The arm over the track at the catenary's height, and the register arm at the wire's.
        float x0 = x < 0 ? x : -0.3f, x1 = x < 0 ? 0.3f : x;
        b.box({x0, y + 1.24f, -0.05f}, {x1, y + 1.36f, 0.05f}, steel);
        b.box({x0, y + 0.04f, -0.03f}, {x1, y + 0.1f, 0.03f}, steel);
        b.box({x - dir * 0.5f - 0.06f, y + 0.1f, -0.08f}, {x - dir * 0.5f + 0.06f, y + 1.24f, 0.08f},
              {0.85f, 0.55f, 0.35f, 1});  // the insulator
    }
    wires(b, y, span);
}

void farMast(Builder& b, Vec3 size, const std::vector<Material>& m) {
    Vec3 s = withDefault(size, {3.4f, 5.6f, 50});
    if (m.empty() || m[0].texture != "wire")
        b.box({s.x - 0.13f, 0, -0.13f}, {s.x + 0.13f, s.y + 2.0f, 0.13f}, matColor(m, 0, {0.50f, 0.52f, 0.50f, 1}));
    b.box({-0.03f, s.y, 0}, {0.03f, s.y + 0.06f, s.z}, kWire);
}

}  // namespace

void registerOverheadLineMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kCatenaryMast),
          {[](Builder& b, const MeshInput& in) {
               mast(b, withDefault(in.size, {3.4f, 5.6f, 50}), in.materials);
           },
           [](Builder& b, const MeshInput& in) { farMast(b, in.size, in.materials); }});
}

}  // namespace ml::meshes
