// The driver's cab, seen from the seat: desk and gauge, needle, handles, wipers.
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

// One figure 0-9 of seven bars, `w` by `h`, its lower left corner at (0, -h/2) of `at`.
template <class At>
void digit(Builder& b, const At& at, int d, float w, float h, Color c) {
    static const unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    if (d < 0 || d > 9) return;
    const float t = h * 0.16f, y0 = -h / 2, ym = 0, y1 = h / 2;
    // a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle
    const float bars[7][4] = {{0, y1 - t, w, y1},
                              {w - t, ym, w, y1},
                              {w - t, y0, w, ym},
                              {0, y0, w, y0 + t},
                              {0, y0, t, ym},
                              {0, ym, t, y1},
                              {0, ym - t / 2, w, ym + t / 2}};
    for (int i = 0; i < 7; ++i) {
        if (!(kSegments[d] & (1 << i))) continue;
        const float* r = bars[i];
        b.quad(at(r[0], r[1]), at(r[2], r[1]), at(r[2], r[3]), at(r[0], r[3]), c, 0.4f);
    }
}

void cabDesk(Builder& b, Vec3 s, const std::vector<Material>& m) {
    // In seat space: the origin is the driver's eye, +X right, +Y up, +Z ahead.
    Color body = matColor(m, 0, {0.30f, 0.31f, 0.33f, 1});
    const Color panel{0.14f, 0.15f, 0.17f, 1};
    float left = mesh::kCabDeskLeft, right = s.x - left, floor = -s.y, ws = s.z, top = mesh::kCabDeskTop;
    b.box({-left, floor, 0.45f}, {right, top, ws - 0.02f}, body);
    b.box({-left, top, ws - 0.12f}, {right, top + 0.02f, ws - 0.02f}, shade(body, 1.25f));
    // The instrument panel in front of the driver, square to the eye.
    Vec3 c{mesh::kCabGauge[0], mesh::kCabGauge[1], mesh::kCabGauge[2]};
    Vec3 f = normalize(c), u = normalize(Vec3{0, 1, 0} - f * f.y), r = cross(u, f);
    auto on = [&](float x, float y, float lift) { return c + r * x + u * y - f * lift; };
    b.quad(on(-0.2f, -0.17f, -0.01f), on(0.3f, -0.17f, -0.01f), on(0.3f, 0.15f, -0.01f), on(-0.2f, 0.15f, -0.01f),
           panel);
    Vec3 lo0 = on(-0.2f, -0.17f, -0.01f), lo1 = on(0.3f, -0.17f, -0.01f), hi0 = on(-0.2f, 0.15f, -0.01f),
         hi1 = on(0.3f, 0.15f, -0.01f);
    Vec3 back0 = hi0 + Vec3{0, 0, 0.25f}, back1 = hi1 + Vec3{0, 0, 0.25f};
    b.quad(hi0, hi1, back1, back0, shade(body, 0.85f));  // the hood over it
    b.quad(lo0, hi0, {hi0.x, top, hi0.z + 0.25f}, {lo0.x, top, lo0.z}, shade(body, 0.7f));
    b.quad(lo1, {lo1.x, top, lo1.z}, {hi1.x, top, hi1.z + 0.25f}, hi1, shade(body, 0.7f));
    // The speed gauge: a lit dial with a ring and marks every 20 km/h, 0 to 200 over 270 degrees.
    float rad = mesh::kCabGaugeRadius;
    const int segs = 24;
    for (int i = 0; i < segs; ++i) {
        float a0 = 2 * kPi * i / segs, a1 = 2 * kPi * (i + 1) / segs;
        Vec3 p0 = on(std::cos(a0) * rad, std::sin(a0) * rad, 0), p1 = on(std::cos(a1) * rad, std::sin(a1) * rad, 0);
        b.tri(on(0, 0, 0), p1, p0, {0.93f, 0.93f, 0.88f, 1}, 0.6f);
        Vec3 q0 = on(std::cos(a0) * rad * 1.15f, std::sin(a0) * rad * 1.15f, 0.003f);
        Vec3 q1 = on(std::cos(a1) * rad * 1.15f, std::sin(a1) * rad * 1.15f, 0.003f);
        b.quad(p0, p1, q1, q0, {0.62f, 0.63f, 0.66f, 1});
    }
    for (int k = 0; k <= 10; ++k) {
        float a = kPi * (1.25f - 1.5f * k / 10);
        Vec3 d{std::cos(a), std::sin(a), 0}, side{-d.y, d.x, 0};
        float r0 = rad * (k % 5 == 0 ? 0.7f : 0.8f), r1 = rad * 0.94f, tw = rad * (k % 5 == 0 ? 0.04f : 0.025f);
        Color mark = k >= 8 ? Color{0.8f, 0.1f, 0.08f, 1} : Color{0.08f, 0.08f, 0.1f, 1};
        b.quad(on(d.x * r0 - side.x * tw, d.y * r0 - side.y * tw, 0.002f),
               on(d.x * r0 + side.x * tw, d.y * r0 + side.y * tw, 0.002f),
               on(d.x * r1 + side.x * tw, d.y * r1 + side.y * tw, 0.002f),
               on(d.x * r1 - side.x * tw, d.y * r1 - side.y * tw, 0.002f), mark, 0.4f);
    }
    // The figures, every 40 km/h, inside the marks: seven-segment digits square to the eye.
    for (int k = 0; k <= 10; k += 2) {
        float a = kPi * (1.25f - 1.5f * k / 10);
        float cx = std::cos(a) * rad * 0.5f, cy = std::sin(a) * rad * 0.5f;
        std::string figure = std::to_string(k * 20);
        float h = rad * 0.17f, w = h * 0.55f, gap = h * 0.22f;
        float x = cx - (static_cast<float>(figure.size()) * (w + gap) - gap) / 2;
        for (char d : figure) {
            digit(b, [&](float px, float py) { return on(x + px, cy + py, 0.002f); }, d - '0', w, h,
                  {0.08f, 0.08f, 0.1f, 1});
            x += w + gap;
        }
    }
    // Lamps beside the gauge.
    for (int i = 0; i < 3; ++i) {
        Vec3 q = on(rad * 1.5f + i * 0.045f, rad * 0.55f, 0.002f);
        Color lampC = i == 1 ? Color{0.95f, 0.7f, 0.2f, 1} : Color{0.3f, 0.9f, 0.4f, 1};
        b.quad(q + r * -0.014f + u * -0.014f, q + r * 0.014f + u * -0.014f, q + r * 0.014f + u * 0.014f,
               q + r * -0.014f + u * 0.014f, lampC, 0.9f);
    }
    // The quadrants the throttle and brake handles move in.
    for (const float* p : {mesh::kCabThrottle, mesh::kCabBrake})
        b.box({p[0] - 0.04f, top, p[2] - 0.12f}, {p[0] + 0.04f, top + 0.05f, p[2] + 0.12f}, kDark);
}

// Speed gauge needle: along +Y from its origin, flat on its local XY plane.
void gaugeNeedle(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.85f, 0.12f, 0.08f, 1});
    float len = s.y, w = s.x;
    b.tri({-w, 0, 0}, {w, 0, 0}, {0, len, 0}, c, 0.5f);
    b.tri({-w, 0, 0}, {0, -len * 0.2f, 0}, {w, 0, 0}, c, 0.5f);
    b.cylinderZ(0, 0, w * 1.6f, -0.004f, 0.004f, 8, {0.15f, 0.15f, 0.15f, 1});
}

// A control handle: a rod up +Y from its pivot with a knob on top.
void cabLever(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color knob = matColor(m, 0, {0.85f, 0.15f, 0.1f, 1});
    float len = s.y, r = s.x;
    b.cylinderY(0, 0, r * 0.35f, 0, len, 6, {0.55f, 0.56f, 0.58f, 1});
    b.cylinderY(0, 0, r, len, len + r * 1.8f, 10, knob);
    b.cylinderY(0, 0, r * 0.7f, len + r * 1.8f, len + r * 2.2f, 10, shade(knob, 1.2f));
}

// A wiper: an arm up +Y from its pivot and a rubber blade along it, flat against +Z glass.
void wiper(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.10f, 0.10f, 0.11f, 1});
    float len = s.y;
    b.box({-0.012f, 0, 0}, {0.012f, len * 0.95f, 0.02f}, c);
    b.box({-0.02f, len * 0.2f, 0.02f}, {0.02f, len, 0.035f}, shade(c, 0.7f));
    b.cylinderZ(0, 0, 0.03f, 0, 0.04f, 8, c);
}

}  // namespace

void registerCabMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kCabDesk), {[](Builder& b, const MeshInput& in) {
              cabDesk(b, withDefault(in.size, {2.8f, 1.48f, 1}), in.materials);
          }});
    r.add(std::string(mesh::kGaugeNeedle), {[](Builder& b, const MeshInput& in) {
              gaugeNeedle(b, withDefault(in.size, {0.006f, 0.075f, 1}), in.materials);
          }});
    r.add(std::string(mesh::kCabLever), {[](Builder& b, const MeshInput& in) {
              cabLever(b, withDefault(in.size, {0.022f, 0.2f, 1}), in.materials);
          }});
    r.add(std::string(mesh::kWiper), {[](Builder& b, const MeshInput& in) {
              wiper(b, withDefault(in.size, {1, 0.62f, 1}), in.materials);
          }});
}

}  // namespace ml::meshes
