// Engines and coaches. Sections: underframe and cab shell · engines · coach · far outline · registration.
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

void bogies(Builder& b, float w, float l, Color frame) {
    for (float zc : {-l * 0.34f, l * 0.34f}) {
        b.box({-w * 0.40f, 0.35f, zc - 1.4f}, {w * 0.40f, 0.95f, zc + 1.4f}, kDark);
        for (float dz : {-0.85f, 0.85f})
            for (float sx : {-1.0f, 1.0f}) {
                b.box({sx * w * 0.43f - 0.06f, 0.05f, zc + dz - 0.45f},
                      {sx * w * 0.43f + 0.06f, 0.95f, zc + dz + 0.45f}, shade(frame, 0.7f));
            }
    }
}

// A hollow cab with open windows, so a camera inside sees out. Front is +z. Inside, the walls
// are lined in a plain cab colour and the windscreen has a dark rubber frame, so that from the
// driver's seat the pillars and the header read as the frame of the window, not as paint.
// The driver's desk is a separate shape ("cab_desk"), placed from the seat.
void cabShell(Builder& b, Vec3 mn, Vec3 mx, Color paint, float wb, float wt) {
    const float t = 0.1f, p = 0.16f;
    const Color lining{0.58f, 0.60f, 0.56f, 1}, rubber{0.08f, 0.08f, 0.09f, 1};
    Color in = lining;
    b.box({mn.x, mn.y, mn.z}, {mx.x, mn.y + t, mx.z}, kDark);  // floor
    b.box({mn.x, mx.y - t, mn.z}, {mx.x, mx.y, mx.z}, paint);  // roof
    b.box({mn.x, mn.y, mn.z}, {mx.x, mx.y, mn.z + t}, in);     // back wall
    b.box({mn.x, mn.y, mx.z - t}, {mx.x, wb, mx.z}, paint);    // front, under the windscreen
    b.box({mn.x, wt, mx.z - t}, {mx.x, mx.y, mx.z}, paint);    // front, over it
    b.box({mn.x, wb, mx.z - t}, {mn.x + p, wt, mx.z}, paint);  // pillars
    b.box({mx.x - p, wb, mx.z - t}, {mx.x, wt, mx.z}, paint);
    b.box({-0.06f, wb, mx.z - t}, {0.06f, wt, mx.z}, paint);
    for (float x0 : {mn.x, mx.x - t}) {
        b.box({x0, mn.y, mn.z}, {x0 + t, wb, mx.z}, paint);
        b.box({x0, wt, mn.z}, {x0 + t, mx.y, mx.z}, paint);
        b.box({x0, wb, mn.z}, {x0 + t, wt, mn.z + p}, paint);
        b.box({x0, wb, mx.z - p}, {x0 + t, wt, mx.z}, paint);
        b.box({x0, wb, (mn.z + mx.z) / 2 - 0.1f}, {x0 + t, wt, (mn.z + mx.z) / 2 + 0.1f}, paint);
    }
    // The lining: ceiling, header and side walls seen from the seat.
    float zi = mx.z - t, xl = mn.x + t, xr = mx.x - t;
    b.box({xl, mx.y - t - 0.03f, mn.z + t}, {xr, mx.y - t, zi}, shade(lining, 1.1f));
    b.box({xl, wt, zi - 0.03f}, {xr, mx.y - t, zi}, in);
    b.box({xl, mn.y + t, zi - 0.03f}, {xr, wb, zi}, shade(in, 0.8f));
    for (float x0 : {xl, xr - 0.03f}) {
        b.box({x0, wt, mn.z + t}, {x0 + 0.03f, mx.y - t, zi}, in);
        b.box({x0, mn.y + t, mn.z + t}, {x0 + 0.03f, wb, zi}, shade(in, 0.85f));
    }
    // The windscreen's rubber frame, just inside the opening, and the pillars' inner faces.
    for (float x0 : {xl, 0.06f}) {
        float x1 = x0 == xl ? mn.x + p : xr - p + t;
        b.box({x0, wb - 0.04f, zi - 0.05f}, {x1, wb + 0.02f, zi}, rubber);
        b.box({x0, wt - 0.02f, zi - 0.05f}, {x1, wt + 0.04f, zi}, rubber);
    }
    for (float x : {mn.x + p, -0.06f, 0.06f, mx.x - p}) b.box({x - 0.03f, wb, zi - 0.05f}, {x + 0.03f, wt, zi}, rubber);
    b.box({mn.x + p - 0.02f, wb, zi - 0.04f}, {-0.06f + 0.02f, wb + 0.01f, zi}, rubber);
    b.box({xl, wb, zi - 0.05f}, {mn.x + p, wt, zi}, in);
    b.box({mx.x - p, wb, zi - 0.05f}, {xr, wt, zi}, in);
    b.box({-0.06f, wb, zi - 0.06f}, {0.06f, wt, zi - 0.05f}, in);
}

void engineIndia(Builder& b, Vec3 s, const std::vector<Material>& m) {
    float w = s.x, h = s.y, l = s.z;
    Color frame = matColor(m, 0, {0.22f, 0.22f, 0.24f, 1});
    Color paint = paintOf(m, {0.72f, 0.12f, 0.10f, 1});
    bogies(b, w, l, frame);
    b.box({-w / 2, 0.95f, -l / 2}, {w / 2, 1.35f, l / 2}, frame);                            // frame
    b.box({-w * 0.36f, 1.35f, -l / 2 + 0.4f}, {w * 0.36f, h * 0.78f, l / 2 - 3.6f}, paint);  // long hood
    b.box({-w * 0.365f, h * 0.46f, -l / 2 + 0.5f}, {w * 0.365f, h * 0.52f, l / 2 - 3.7f}, kStripe);
    cabShell(b, {-w / 2, 1.35f, l / 2 - 3.6f}, {w / 2, h, l / 2 - 1.2f}, paint, h * 0.645f, h * 0.845f);
    b.box({-w / 2 + 0.1f, h - 0.02f, l / 2 - 3.7f}, {w / 2 - 0.1f, h + 0.15f, l / 2 - 1.1f}, shade(paint, 0.7f));
    b.box({-w * 0.40f, 1.35f, l / 2 - 1.2f}, {w * 0.40f, h * 0.55f, l / 2 - 0.1f}, paint);  // short nose
    b.box({-w * 0.41f, h * 0.40f, l / 2 - 1.15f}, {w * 0.41f, h * 0.45f, l / 2 - 0.05f}, kStripe);
    b.discZ({0, h * 0.50f, l / 2 - 0.08f}, 0.22f, 10, kHeadLamp, 1);
    for (float sx : {-1.0f, 1.0f}) b.discZ({sx * w * 0.3f, 1.15f, l / 2 + 0.01f}, 0.12f, 8, {1, 0.9f, 0.6f, 1}, 1);
    b.box({-w * 0.5f, 0.5f, l / 2}, {w * 0.5f, 0.95f, l / 2 + 0.3f}, kDark);  // buffer beam
    b.box({-w * 0.5f, 0.5f, -l / 2 - 0.3f}, {w * 0.5f, 0.95f, -l / 2}, kDark);
    // Roof fans on the hood.
    for (int i = 0; i < 3; ++i) {
        float z = -l / 2 + 1.6f + i * 2.4f;
        b.cylinderY(0, z, w * 0.22f, h * 0.78f, h * 0.82f, 8, shade(frame, 1.2f));
    }
}

void enginePakistan(Builder& b, Vec3 s, const std::vector<Material>& m) {
    float w = s.x, h = s.y, l = s.z;
    Color frame = matColor(m, 0, {0.20f, 0.20f, 0.22f, 1});
    Color paint = paintOf(m, {0.10f, 0.45f, 0.25f, 1});
    bogies(b, w, l, frame);
    b.box({-w / 2, 0.95f, -l / 2}, {w / 2, 1.35f, l / 2}, frame);
    b.box({-w / 2, 1.35f, -l / 2 + 0.2f}, {w / 2, h * 0.9f, l / 2 - 2.6f}, paint);
    cabShell(b, {-w / 2, 1.35f, l / 2 - 2.6f}, {w / 2, h * 0.9f, l / 2 - 0.2f}, paint, h * 0.645f, h * 0.84f);
    b.box({-w * 0.44f, h * 0.9f, -l / 2 + 0.5f}, {w * 0.44f, h, l / 2 - 0.5f}, shade(paint, 0.75f));
    b.box({-w / 2 - 0.02f, h * 0.40f, -l / 2 + 0.3f}, {w / 2 + 0.02f, h * 0.47f, l / 2 - 0.3f},
          {0.93f, 0.90f, 0.82f, 1});
    // The rear cab's windows (closed: nobody drives from there).
    b.box({-w * 0.40f, h * 0.60f, -l / 2 + 0.15f}, {w * 0.40f, h * 0.84f, -l / 2 + 0.2f}, kGlass);
    b.box({-w / 2 - 0.02f, h * 0.60f, -l / 2 + 0.6f}, {w / 2 + 0.02f, h * 0.82f, -l / 2 + 2.0f}, kGlass);
    for (float end : {-1.0f, 1.0f})
        b.box({-w * 0.5f, 0.5f, end > 0 ? l / 2 : -l / 2 - 0.3f}, {w * 0.5f, 0.95f, end > 0 ? l / 2 + 0.3f : -l / 2},
              kDark);
    // Grilles along the sides.
    for (int i = 0; i < 4; ++i) {
        float z = -l / 2 + 3.0f + i * (l - 6.0f) / 4;
        b.box({-w / 2 - 0.03f, h * 0.55f, z}, {w / 2 + 0.03f, h * 0.8f, z + (l - 6.0f) / 6}, shade(paint, 0.55f));
    }
    // The head lamp in its housing over the windscreen: wholly above the glass's top edge, so
    // that the driver never sees the lit disc from behind.
    const float lampR = 0.2f, lampY = h * 0.84f + lampR + 0.02f;
    b.box({-lampR - 0.06f, h * 0.84f, l / 2 - 0.2f}, {lampR + 0.06f, lampY + lampR + 0.04f, l / 2 - 0.12f},
          shade(paint, 0.75f));
    b.discZ({0, lampY, l / 2 - 0.1f}, lampR, 10, kHeadLamp, 1);
    for (float sx : {-1.0f, 1.0f}) b.discZ({sx * w * 0.32f, 1.2f, l / 2 + 0.01f}, 0.12f, 8, {1, 0.9f, 0.6f, 1}, 1);
}

void coach(Builder& b, Vec3 s, const std::vector<Material>& m) {
    float w = s.x, h = s.y, l = s.z;
    Color roof = matColor(m, 0, {0.35f, 0.36f, 0.38f, 1});
    Color paint = paintOf(m, {0.12f, 0.30f, 0.62f, 1});
    bogies(b, w, l, roof);
    b.box({-w / 2, 0.95f, -l / 2 + 0.3f}, {w / 2, 1.25f, l / 2 - 0.3f}, kDark);
    b.box({-w / 2, 1.25f, -l / 2 + 0.3f}, {w / 2, h * 0.9f, l / 2 - 0.3f}, paint);
    b.box({-w * 0.47f, h * 0.9f, -l / 2 + 0.4f}, {w * 0.47f, h * 0.97f, l / 2 - 0.4f}, roof);
    b.box({-w * 0.36f, h * 0.97f, -l / 2 + 0.5f}, {w * 0.36f, h, l / 2 - 0.5f}, shade(roof, 1.1f));
    b.box({-w / 2 - 0.02f, h * 0.42f, -l / 2 + 0.4f}, {w / 2 + 0.02f, h * 0.46f, l / 2 - 0.4f},
          {0.93f, 0.88f, 0.70f, 1});
    int nWin = std::max(3, static_cast<int>((l - 4) / 1.8f));
    float span = (l - 4.0f) / nWin;
    for (int i = 0; i < nWin; ++i) {
        float z = -l / 2 + 2.0f + i * span + span * 0.2f;
        b.box({-w / 2 - 0.03f, h * 0.55f, z}, {w / 2 + 0.03f, h * 0.78f, z + span * 0.6f}, {0.55f, 0.62f, 0.55f, 1},
              0.35f);
    }
    for (float end : {-1.0f, 1.0f}) {  // doors and gangways
        float z0 = end > 0 ? l / 2 - 1.6f : -l / 2 + 0.6f;
        b.box({-w / 2 - 0.03f, 1.3f, z0}, {w / 2 + 0.03f, h * 0.82f, z0 + 1.0f}, shade(paint, 0.6f));
        b.box({-w * 0.3f, 1.25f, end > 0 ? l / 2 - 0.3f : -l / 2},
              {w * 0.3f, h * 0.85f, end > 0 ? l / 2 : -l / 2 + 0.3f}, kDark);
    }
}

// Rolling stock stands on the rail tops, which are this far above the waypoint line.
void onRails(Builder& b) {
    b.xf = Mat4::trs({0, 0.52f, 0}, {}, {1, 1, 1});
}

// The far outline: one painted body.
void farBody(Builder& b, Vec3 s, const std::vector<Material>& m) {
    onRails(b);
    b.box({-s.x / 2, 0.3f, -s.z / 2}, {s.x / 2, s.y * 0.95f, s.z / 2},
          paintOf(m, matColor(m, 0, {0.5f, 0.5f, 0.5f, 1})));
}

}  // namespace

void registerRollingStockMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kEngineIndia), {[](Builder& b, const MeshInput& in) {
                                                onRails(b);
                                                engineIndia(b, withDefault(in.size, {3, 4, 16}), in.materials);
                                            },
                                            [](Builder& b, const MeshInput& in) {
                                                farBody(b, withDefault(in.size, {3, 4, 16}), in.materials);
                                            },
                                            false, GroundRole::Settles});
    r.add(std::string(mesh::kEnginePakistan), {[](Builder& b, const MeshInput& in) {
                                                   onRails(b);
                                                   enginePakistan(b, withDefault(in.size, {3, 4, 16}), in.materials);
                                               },
                                               [](Builder& b, const MeshInput& in) {
                                                   farBody(b, withDefault(in.size, {3, 4, 16}), in.materials);
                                               },
                                               false, GroundRole::Settles});
    r.add(std::string(mesh::kCoach), {[](Builder& b, const MeshInput& in) {
                                          onRails(b);
                                          coach(b, withDefault(in.size, {3, 4, 22}), in.materials);
                                      },
                                      [](Builder& b, const MeshInput& in) {
                                          farBody(b, withDefault(in.size, {3, 4, 22}), in.materials);
                                      },
                                      false, GroundRole::Settles});
}

}  // namespace ml::meshes
