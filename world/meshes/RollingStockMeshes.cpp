// Engines and coaches. Sections: parts (wheels, bogies, ends, cab shell) · liveries · engines ·
// coach · far outline · registration.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/MeshKindRegistry.h"
#include "platform/render/MeshShape.h"
#include "world/meshes/CoachDoors.h"
#include "world/meshes/MeshKinds.h"
#include "world/meshes/WorldMeshKinds.h"

namespace ml::meshes {

using namespace ml::render;

namespace {

// ---------------------------------------------------------------------------
// Parts

constexpr Color kBogie{0.16f, 0.16f, 0.17f, 1};
constexpr Color kWheel{0.30f, 0.29f, 0.28f, 1};
constexpr Color kSteel{0.55f, 0.56f, 0.58f, 1};
constexpr Color kRubber{0.07f, 0.07f, 0.08f, 1};
constexpr Color kCream{0.93f, 0.88f, 0.72f, 1};
constexpr Color kRoofGrey{0.42f, 0.43f, 0.45f, 1};
constexpr Color kLamp{1.0f, 0.93f, 0.70f, 1};
constexpr Color kTailLamp{0.95f, 0.15f, 0.10f, 1};
// Broad gauge: the wheels' treads are 0.84 m either side of the centre.
constexpr float kWheelX = 0.84f, kWheelR = 0.5f, kWheelY = 0.55f;

// A triangle turned to face away from `inside` (for convex shapes, whatever order the points came in).
void outward(Builder& b, Vec3 p, Vec3 q, Vec3 r, Vec3 inside, Color c, float glow = 0) {
    if (dot(cross(q - p, r - p), p - inside) < 0) std::swap(q, r);
    b.tri(p, q, r, c, glow);
}

// A convex outline in the XY plane (x, y pairs) swept along Z from z0 to z1: arched roofs, sloped
// hoods. Sides are shaded by how they face, so a curve reads as a curve.
void sweepZ(Builder& b, const std::vector<Vec2>& xy, float z0, float z1, Color c, bool caps = true) {
    Vec2 mid{0, 0};
    for (Vec2 p : xy) mid = {mid.x + p.x / xy.size(), mid.y + p.y / xy.size()};
    Vec3 inside{mid.x, mid.y, (z0 + z1) / 2};
    for (std::size_t i = 0; i < xy.size(); ++i) {
        Vec2 p = xy[i], q = xy[(i + 1) % xy.size()];
        Vec2 n{q.y - p.y, p.x - q.x};
        if (n.x * (p.x - mid.x) + n.y * (p.y - mid.y) < 0) n = {-n.x, -n.y};
        float k = 0.8f + 0.2f * std::clamp(n.y / std::max(1e-4f, std::hypot(n.x, n.y)), -1.0f, 1.0f);
        Color s = shade(c, std::abs(n.y) > std::abs(n.x) ? k : 0.86f);
        outward(b, {p.x, p.y, z0}, {q.x, q.y, z0}, {q.x, q.y, z1}, inside, s);
        outward(b, {p.x, p.y, z0}, {q.x, q.y, z1}, {p.x, p.y, z1}, inside, s);
        if (caps) {
            outward(b, {mid.x, mid.y, z0}, {p.x, p.y, z0}, {q.x, q.y, z0}, inside, shade(c, 0.9f));
            outward(b, {mid.x, mid.y, z1}, {p.x, p.y, z1}, {q.x, q.y, z1}, inside, shade(c, 0.9f));
        }
    }
}

// The same outline given as (z, y) pairs, swept across X: a nose seen from the side.
void sweepX(Builder& b, const std::vector<Vec2>& zy, float x0, float x1, Color c) {
    Vec2 mid{0, 0};
    for (Vec2 p : zy) mid = {mid.x + p.x / zy.size(), mid.y + p.y / zy.size()};
    Vec3 inside{(x0 + x1) / 2, mid.y, mid.x};
    for (std::size_t i = 0; i < zy.size(); ++i) {
        Vec2 p = zy[i], q = zy[(i + 1) % zy.size()];
        float up = (p.x - q.x) / std::max(1e-4f, std::hypot(q.x - p.x, q.y - p.y));  // sloping up to the front
        Color s = shade(c, 0.88f + 0.12f * up);
        outward(b, {x0, p.y, p.x}, {x0, q.y, q.x}, {x1, q.y, q.x}, inside, s);
        outward(b, {x0, p.y, p.x}, {x1, q.y, q.x}, {x1, p.y, p.x}, inside, s);
        outward(b, {x0, mid.y, mid.x}, {x0, p.y, p.x}, {x0, q.y, q.x}, inside, shade(c, 0.85f));
        outward(b, {x1, mid.y, mid.x}, {x1, p.y, p.x}, {x1, q.y, q.x}, inside, shade(c, 0.85f));
    }
}

// A round part lying across the track (a wheel, an axle).
void cylinderX(Builder& b, float cy, float cz, float r, float x0, float x1, int n, Color c) {
    std::vector<Vec2> xy;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        xy.push_back({cz + r * std::cos(a), cy + r * std::sin(a)});
    }
    sweepX(b, xy, x0, x1, c);
}

// A bogie at zc with `axles` wheel sets: side frames with axle boxes and springs, wheels on the
// rails, a bolster across.
void bogie(Builder& b, float zc, int axles, Color frame) {
    const float pitch = 1.9f, half = pitch * static_cast<float>(axles - 1) / 2;
    for (float sx : {-1.0f, 1.0f}) {
        float xo = sx * 1.05f;
        b.box({xo - 0.07f, 0.55f, zc - half - 0.7f}, {xo + 0.07f, 0.9f, zc + half + 0.7f}, frame);
        for (int i = 0; i < axles; ++i) {
            float z = zc - half + pitch * static_cast<float>(i);
            cylinderX(b, kWheelY, z, kWheelR, sx * kWheelX - 0.07f, sx * kWheelX + 0.07f, 10, kWheel);
            b.box({xo - 0.11f, 0.38f, z - 0.22f}, {xo + 0.11f, 0.72f, z + 0.22f}, shade(frame, 0.8f));  // axle box
            b.cylinderY(xo, z, 0.11f, 0.72f, 0.95f, 6, kSteel);                                         // spring
        }
    }
    b.box({-1.0f, 0.62f, zc - 0.35f}, {1.0f, 0.92f, zc + 0.35f}, frame);  // bolster
    for (int i = 0; i < axles; ++i)
        cylinderX(b, kWheelY, zc - half + pitch * static_cast<float>(i), 0.08f, -kWheelX, kWheelX, 5, kBogie);
}

// The end of a vehicle at z = end (sign: +1 the front, -1 the back): buffer beam, two buffers,
// the coupler and its hook, and a step and a handrail at each corner.
void vehicleEnd(Builder& b, float w, float end, float sign, float beamTop, Color beam) {
    float z0 = end, z1 = end + sign * 0.12f;
    b.box({-w / 2, beamTop - 0.5f, std::min(z0, z1)}, {w / 2, beamTop, std::max(z0, z1)}, beam);
    for (float sx : {-1.0f, 1.0f}) {
        float x = sx * 0.86f, y = beamTop - 0.28f;
        b.cylinderZ(x, y, 0.1f, std::min(z1, z1 + sign * 0.22f), std::max(z1, z1 + sign * 0.22f), 6, kSteel);
        b.cylinderZ(x, y, 0.2f, std::min(z1 + sign * 0.22f, z1 + sign * 0.3f),
                    std::max(z1 + sign * 0.22f, z1 + sign * 0.3f), 8, kDark);
        // Steps under the corner and a grab rail up the side.
        b.box({sx * w / 2 - 0.35f * sx - 0.2f, beamTop - 0.75f, end - sign * 0.5f - 0.2f},
              {sx * w / 2 - 0.35f * sx + 0.2f, beamTop - 0.7f, end - sign * 0.5f + 0.2f}, kSteel);
    }
    float zc = z1 + sign * 0.2f;
    b.box({-0.14f, beamTop - 0.45f, std::min(z1, zc)}, {0.14f, beamTop - 0.2f, std::max(z1, zc)}, kDark);  // coupler
    b.box({-0.05f, beamTop - 0.55f, zc - 0.05f}, {0.05f, beamTop - 0.2f, zc + 0.05f}, kSteel);             // hook
}

// A hand rail along a side at height y from z0 to z1, on short posts.
void handRail(Builder& b, float x, float y, float z0, float z1) {
    b.box({x - 0.025f, y - 0.025f, z0}, {x + 0.025f, y + 0.025f, z1}, kSteel);
    int posts = std::max(2, static_cast<int>((z1 - z0) / 1.6f));
    for (int i = 0; i <= posts; ++i) {
        float z = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(posts);
        b.box({x - 0.02f, y - 0.6f, z - 0.02f}, {x + 0.02f, y, z + 0.02f}, kSteel);
    }
}

// A lamp lens set into a face at +Z (a front) or, with back, at -Z. Head lamps glow; the red
// marker lamps are lenses only.
void lamp(Builder& b, Vec3 at, float r, Color c, bool back = false) {
    const float glow = back ? 0.0f : 1.0f;
    float z0 = back ? at.z - 0.08f : at.z, z1 = back ? at.z : at.z + 0.08f;
    b.cylinderZ(at.x, at.y, r + 0.04f, z0, z1, 8, kDark);
    if (back) {
        // Facing -Z: the lens's triangles wound the other way.
        for (int i = 0; i < 8; ++i) {
            float a0 = 2 * kPi * i / 8, a1 = 2 * kPi * (i + 1) / 8;
            b.tri({at.x, at.y, z0 - 0.01f}, {at.x + r * std::cos(a1), at.y + r * std::sin(a1), z0 - 0.01f},
                  {at.x + r * std::cos(a0), at.y + r * std::sin(a0), z0 - 0.01f}, c, glow);
        }
    } else {
        b.discZ({at.x, at.y, z1 + 0.01f}, r, 8, c, glow);
    }
}

// Horns: two short trumpets on the cab roof, pointing ahead.
void horns(Builder& b, float y, float z) {
    for (float x : {-0.25f, 0.25f}) {
        b.cylinderZ(x, y + 0.1f, 0.05f, z - 0.25f, z + 0.05f, 6, kSteel);
        b.cylinderZ(x, y + 0.1f, 0.1f, z + 0.05f, z + 0.12f, 6, kSteel);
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
    // Outside: the windows' frames proud of the paint, and a sun visor over the windscreen
    // (all outside the openings, so the view from the seat stays clear).
    const float f = 0.05f;
    b.box({mn.x + 0.05f, wt, mx.z}, {mx.x - 0.05f, wt + 0.07f, mx.z + f}, kRubber);
    b.box({mn.x + 0.05f, wb - 0.07f, mx.z}, {mx.x - 0.05f, wb, mx.z + f}, kRubber);
    b.box({mn.x - 0.02f, wt + 0.2f, mx.z - 0.05f}, {mx.x + 0.02f, wt + 0.25f, mx.z + 0.25f}, shade(paint, 0.6f));
    for (float sx : {-1.0f, 1.0f}) {
        float x = sx > 0 ? mx.x : mn.x, xo = x + sx * f;
        b.box({std::min(x, xo), wt, mn.z + p}, {std::max(x, xo), wt + 0.06f, mx.z - p}, kRubber);
        b.box({std::min(x, xo), wb - 0.06f, mn.z + p}, {std::max(x, xo), wb, mx.z - p}, kRubber);
    }
}

// ---------------------------------------------------------------------------
// Liveries

// The second colour a paint is worn with: the band, the stripes and the lining.
Color trimFor(const Material* paint, Color body) {
    const std::string name = paint ? paint->texture : "";
    if (name == "paint_maroon" || name == "paint_green" || name == "paint_brown") return kCream;
    if (name == "paint_blue") return {0.86f, 0.87f, 0.88f, 1};
    if (name == "paint_red") return {0.62f, 0.63f, 0.65f, 1};
    if (name == "paint_cream" || name == "paint_white" || name == "paint_yellow") return {0.10f, 0.40f, 0.22f, 1};
    if (name == "paint_orange") return {0.20f, 0.21f, 0.24f, 1};
    if (name == "paint_teal") return {0.94f, 0.94f, 0.90f, 1};
    float luma = 0.3f * body.r + 0.59f * body.g + 0.11f * body.b;
    return luma > 0.55f ? Color{0.12f, 0.22f, 0.40f, 1} : kCream;
}

// Which of a country's engines: the paint slot's floatProperty, 0 to 2.
int modelOf(const std::vector<Material>& m) {
    if (m.size() < 2) return 0;
    return std::clamp(static_cast<int>(std::lround(m[1].floatProperty)), 0, 2);
}

// The pantograph is up when slot 0's floatProperty is set (the line is wired).
bool wired(const std::vector<Material>& m) {
    return !m.empty() && m[0].floatProperty >= 0.5f;
}

struct Livery {
    Color frame, paint, trim;
};

Livery liveryOf(const std::vector<Material>& m, Color frameDefault, Color paintDefault) {
    Livery l;
    l.frame = matColor(m, 0, frameDefault);
    l.paint = paintOf(m, paintDefault);
    l.trim = trimFor(m.size() > 1 ? &m[1] : nullptr, l.paint);
    return l;
}

// ---------------------------------------------------------------------------
// Engines. Every engine of a country keeps its cab where the driver's seat is (the cab camera
// is placed by country); what differs is everything around it.

// A pantograph on insulators at z: up it reaches for the contact wire, down it lies folded.
void pantograph(Builder& b, float roof, float z, bool up) {
    for (float x : {-0.5f, 0.5f})
        for (float dz : {-0.5f, 0.5f}) b.cylinderY(x, z + dz, 0.07f, roof, roof + 0.3f, 6, {0.75f, 0.45f, 0.30f, 1});
    float base = roof + 0.3f;
    b.box({-0.6f, base, z - 0.6f}, {0.6f, base + 0.08f, z + 0.6f}, kDark);
    float top = up ? base + 1.5f : base + 0.25f;
    float knee = up ? z - 0.75f : z - 1.0f;
    for (float x : {-0.35f, 0.35f}) {
        // Lower arm from the base to the knee, upper arm from the knee to the head.
        b.box({x - 0.03f, base, std::min(z, knee)}, {x + 0.03f, (base + top) / 2, std::max(z, knee)}, kSteel);
        b.box({x - 0.03f, (base + top) / 2 - 0.05f, std::min(knee, z + 0.1f)},
              {x + 0.03f, top, std::max(knee, z + 0.1f)}, kSteel);
    }
    b.box({-0.8f, top, z}, {0.8f, top + 0.06f, z + 0.2f}, kDark);  // the head with its carbon strip
}

// Roof radiator fans: a round grille in a square frame.
void roofFan(Builder& b, float y, float z, float r, Color c) {
    b.box({-r - 0.1f, y, z - r - 0.1f}, {r + 0.1f, y + 0.08f, z + r + 0.1f}, shade(c, 0.8f));
    b.cylinderY(0, z, r, y + 0.08f, y + 0.14f, 10, kDark);
    b.box({-r, y + 0.14f, z - 0.03f}, {r, y + 0.16f, z + 0.03f}, kSteel);
    b.box({-0.03f, y + 0.14f, z - r}, {0.03f, y + 0.16f, z + r}, kSteel);
}

// Louvred side panels: dark bars in a frame.
void louvres(Builder& b, float x, float y0, float y1, float z0, float z1, Color paint) {
    float out = x > 0 ? 0.03f : -0.03f;
    b.box({std::min(x, x + out), y0, z0}, {std::max(x, x + out), y1, z1}, shade(paint, 0.75f));
    for (float y = y0 + 0.08f; y < y1 - 0.05f; y += 0.14f)
        b.box({std::min(x, x + out * 2), y, z0 + 0.05f}, {std::max(x, x + out * 2), y + 0.05f, z1 - 0.05f},
              shade(paint, 0.45f));
}

// A hood door on each side: a darker outline and a handle.
void hoodDoors(Builder& b, float halfW, float y0, float y1, float z0, float z1, int n, Color paint) {
    float step = (z1 - z0) / static_cast<float>(n);
    for (float sx : {-1.0f, 1.0f})
        for (int i = 0; i < n; ++i) {
            float z = z0 + step * static_cast<float>(i);
            float x = sx * halfW, xo = x + sx * 0.02f;
            b.box({std::min(x, xo), y0, z + 0.04f}, {std::max(x, xo), y0 + 0.04f, z + step - 0.04f},
                  shade(paint, 0.5f));
            b.box({std::min(x, xo), y0, z + step - 0.08f}, {std::max(x, xo), y1, z + step - 0.04f}, shade(paint, 0.5f));
            b.box({std::min(x, xo), (y0 + y1) / 2, z + step - 0.3f},
                  {std::max(x, xo), (y0 + y1) / 2 + 0.05f, z + step - 0.2f}, kSteel);
        }
}

// The underframe every engine shares: bogies, the frame, the fuel tank (or the transformer
// tank of an electric) between the bogies, the walkway edge and both ends.
void engineChassis(Builder& b, Vec3 s, const Livery& lv, int axles, float bogieAt) {
    float w = s.x, l = s.z;
    for (float z : {-bogieAt, bogieAt}) bogie(b, z, axles, kBogie);
    b.box({-w / 2, 0.95f, -l / 2}, {w / 2, 1.35f, l / 2}, lv.frame);  // frame
    b.box({-w / 2 - 0.01f, 1.05f, -l / 2 + 0.1f}, {w / 2 + 0.01f, 1.15f, l / 2 - 0.1f}, lv.trim);
    sweepZ(b, {{-1.0f, 0.95f}, {-1.05f, 0.6f}, {-0.9f, 0.4f}, {0.9f, 0.4f}, {1.05f, 0.6f}, {1.0f, 0.95f}},
           -bogieAt + 2.6f, bogieAt - 2.6f, shade(lv.frame, 0.8f));  // tank
    for (float sign : {-1.0f, 1.0f}) vehicleEnd(b, w, sign * l / 2, sign, 1.15f, kDark);
}

// India 1: a long-hood diesel. Narrow hood behind the cab with walkways and rails on both sides,
// radiator fans at its far end, an exhaust stack, and a short nose before the windscreen.
void indiaHoodDiesel(Builder& b, Vec3 s, const Livery& lv) {
    float w = s.x, h = s.y, l = s.z;
    engineChassis(b, s, lv, 3, l * 0.3f);
    float hw = w * 0.36f, z0 = -l / 2 + 0.4f, z1 = l / 2 - 3.6f;
    b.box({-hw, 1.35f, z0}, {hw, h * 0.78f, z1}, lv.paint);  // long hood
    sweepZ(b, {{-hw, h * 0.78f}, {-hw + 0.2f, h * 0.8f + 0.08f}, {hw - 0.2f, h * 0.8f + 0.08f}, {hw, h * 0.78f}}, z0,
           z1, shade(lv.paint, 0.9f));
    for (float sx : {-1.0f, 1.0f}) b.box({sx * hw - 0.01f, h * 0.46f, z0}, {sx * hw + 0.01f, h * 0.52f, z1}, lv.trim);
    hoodDoors(b, hw, 1.5f, h * 0.7f, z0 + 2.6f, z1 - 0.2f, 5, lv.paint);
    for (float sx : {-1.0f, 1.0f}) {
        louvres(b, sx * hw, h * 0.52f, h * 0.74f, z0 + 0.3f, z0 + 2.4f, lv.paint);
        handRail(b, sx * (w / 2 - 0.08f), 2.3f, z0 + 0.3f, l / 2 - 3.8f);
    }
    float roof = h * 0.8f + 0.08f;
    for (int i = 0; i < 3; ++i) roofFan(b, roof, z0 + 0.9f + 1.3f * static_cast<float>(i), 0.5f, lv.paint);
    b.cylinderY(0, z0 + 5.0f, 0.18f, roof, roof + 0.35f, 8, kDark);                            // exhaust stack
    b.box({-0.35f, roof, z0 + 6.2f}, {0.35f, roof + 0.3f, z0 + 7.4f}, shade(lv.paint, 0.7f));  // air intake
    // The cab and its nose.
    cabShell(b, {-w / 2, 1.35f, l / 2 - 3.6f}, {w / 2, h, l / 2 - 1.2f}, lv.paint, h * 0.645f, h * 0.845f);
    b.box({-w / 2 + 0.1f, h - 0.02f, l / 2 - 3.7f}, {w / 2 - 0.1f, h + 0.15f, l / 2 - 1.1f}, shade(lv.paint, 0.7f));
    for (float sx : {-1.0f, 1.0f})
        b.box({sx * w / 2 - 0.02f, h * 0.46f, l / 2 - 3.6f}, {sx * w / 2 + 0.02f, h * 0.52f, l / 2 - 1.2f}, lv.trim);
    horns(b, h + 0.15f, l / 2 - 1.6f);
    b.cylinderZ(0, h + 0.2f, 0.14f, l / 2 - 1.4f, l / 2 - 1.15f, 8, kDark);
    b.discZ({0, h + 0.2f, l / 2 - 1.14f}, 0.1f, 8, kLamp, 1);  // roof head lamp
    sweepX(b,
           {{l / 2 - 1.2f, 1.35f},
            {l / 2 - 0.1f, 1.35f},
            {l / 2 - 0.1f, h * 0.5f},
            {l / 2 - 0.5f, h * 0.55f},
            {l / 2 - 1.2f, h * 0.55f}},
           -w * 0.4f, w * 0.4f, lv.paint);  // short nose
    b.box({-w * 0.41f, h * 0.40f, l / 2 - 1.15f}, {w * 0.41f, h * 0.45f, l / 2 - 0.07f}, lv.trim);
    lamp(b, {0, h * 0.47f, l / 2 - 0.1f}, 0.18f, kLamp);
    for (float sx : {-1.0f, 1.0f}) {
        lamp(b, {sx * w * 0.3f, 1.7f, l / 2 - 0.1f}, 0.09f, kLamp);
        lamp(b, {sx * w * 0.25f, h * 0.55f, -l / 2 + 0.4f}, 0.1f, kTailLamp, true);
    }
    b.box({-w * 0.3f, h * 0.55f - 0.3f, -l / 2 + 0.3f}, {w * 0.3f, h * 0.55f + 0.3f, -l / 2 + 0.4f}, lv.trim);
}

// India 2: an electric. A full-width body with a cab at each end, a roof of insulators, a bus bar
// and two pantographs (the trailing one raised on a wired line, both folded otherwise).
void indiaElectric(Builder& b, Vec3 s, const Livery& lv, bool up) {
    float w = s.x, h = s.y, l = s.z;
    engineChassis(b, s, lv, 3, l * 0.31f);
    float zb0 = -l / 2 + 1.2f, zb1 = l / 2 - 3.6f;
    b.box({-w / 2, 1.35f, zb0}, {w / 2, h * 0.9f, zb1}, lv.paint);
    sweepZ(b, {{-w / 2, h * 0.9f}, {-w / 2 + 0.35f, h * 0.985f}, {w / 2 - 0.35f, h * 0.985f}, {w / 2, h * 0.9f}}, zb0,
           zb1, shade(lv.paint, 0.8f));
    // The rear cab: closed windows under the same roof line.
    b.box({-w / 2, 1.35f, -l / 2 + 0.1f}, {w / 2, h * 0.9f, zb0}, lv.paint);
    sweepZ(b, {{-w / 2, h * 0.9f}, {-w / 2 + 0.35f, h * 0.985f}, {w / 2 - 0.35f, h * 0.985f}, {w / 2, h * 0.9f}},
           -l / 2 + 0.1f, zb0, shade(lv.paint, 0.8f));
    for (float sx : {-1.0f, 1.0f})
        b.box({sx > 0 ? 0.1f : -1.3f, h * 0.62f, -l / 2 + 0.06f}, {sx > 0 ? 1.3f : -0.1f, h * 0.84f, -l / 2 + 0.1f},
              kGlass);
    for (float sx : {-1.0f, 1.0f}) {
        b.box({sx * w / 2 - 0.02f, h * 0.62f, -l / 2 + 0.3f}, {sx * w / 2 + 0.02f, h * 0.84f, -l / 2 + 1.0f}, kGlass);
        // Two bands of the trim colour the whole length, and a row of grilles between them.
        b.box({sx * w / 2 - 0.02f, h * 0.42f, -l / 2 + 0.1f}, {sx * w / 2 + 0.02f, h * 0.47f, l / 2 - 1.2f}, lv.trim);
        b.box({sx * w / 2 - 0.02f, h * 0.5f, -l / 2 + 0.1f}, {sx * w / 2 + 0.02f, h * 0.52f, l / 2 - 1.2f}, lv.trim);
        for (int i = 0; i < 5; ++i) {
            float z = zb0 + 0.4f + static_cast<float>(i) * (zb1 - zb0 - 0.6f) / 5;
            louvres(b, sx * w / 2, h * 0.58f, h * 0.8f, z, z + (zb1 - zb0) / 5 - 0.5f, lv.paint);
        }
    }
    float roof = h * 0.985f;
    // Roof gear: insulators, a bus bar, the breaker and both pantographs.
    for (float z : {-l * 0.12f, l * 0.12f}) b.cylinderY(0, z, 0.12f, roof, roof + 0.45f, 6, {0.75f, 0.45f, 0.30f, 1});
    b.box({-0.04f, roof + 0.45f, -l * 0.3f}, {0.04f, roof + 0.5f, l * 0.3f}, kSteel);
    b.box({-0.5f, roof, -0.6f}, {0.5f, roof + 0.35f, 0.6f}, kRoofGrey);
    pantograph(b, roof, -l * 0.33f, up);
    pantograph(b, roof, l * 0.2f, false);
    // The driving cab: the same cab as the diesel's, under the full-width roof line.
    cabShell(b, {-w / 2, 1.35f, l / 2 - 3.6f}, {w / 2, h, l / 2 - 1.2f}, lv.paint, h * 0.645f, h * 0.845f);
    horns(b, h, l / 2 - 1.6f);
    sweepX(b, {{l / 2 - 1.2f, 1.35f}, {l / 2 - 0.1f, 1.35f}, {l / 2 - 0.1f, h * 0.58f}, {l / 2 - 1.2f, h * 0.64f}},
           -w / 2, w / 2, lv.paint);  // a flat, full-width nose
    for (float sx : {-1.0f, 1.0f}) {
        b.box({sx * w / 2 - 0.02f, h * 0.42f, l / 2 - 1.2f}, {sx * w / 2 + 0.02f, h * 0.47f, l / 2 - 0.1f}, lv.trim);
        lamp(b, {sx * w * 0.3f, h * 0.5f, l / 2 - 0.1f}, 0.13f, kLamp);
        lamp(b, {sx * w * 0.3f, 1.7f, -l / 2 - 0.0f}, 0.1f, kTailLamp, true);
    }
    b.box({-w / 2, h * 0.42f, l / 2 - 0.11f}, {w / 2, h * 0.47f, l / 2 - 0.08f}, lv.trim);
    lamp(b, {0, h - 0.25f, l / 2 - 1.2f}, 0.12f, kLamp);
}

// India 3: a modern high-powered diesel. Full-width body with a sloping nose in front of the cab,
// a raised roof over the radiators with two big fans, and bold stripes.
void indiaWideDiesel(Builder& b, Vec3 s, const Livery& lv) {
    float w = s.x, h = s.y, l = s.z;
    engineChassis(b, s, lv, 3, l * 0.29f);
    float z0 = -l / 2 + 0.3f, z1 = l / 2 - 3.6f;
    b.box({-w / 2, 1.35f, z0}, {w / 2, h * 0.86f, z1}, lv.paint);
    sweepZ(b, {{-w / 2, h * 0.86f}, {-w / 2 + 0.25f, h * 0.93f}, {w / 2 - 0.25f, h * 0.93f}, {w / 2, h * 0.86f}}, z0,
           z1, shade(lv.paint, 0.85f));
    float roof = h * 0.93f;
    b.box({-w / 2 + 0.3f, roof, z0 + 0.2f}, {w / 2 - 0.3f, roof + 0.25f, z0 + 4.6f}, shade(lv.paint, 0.8f));
    for (int i = 0; i < 2; ++i) roofFan(b, roof + 0.25f, z0 + 1.3f + 2.0f * static_cast<float>(i), 0.75f, lv.paint);
    b.box({-0.4f, roof, z0 + 6.0f}, {0.4f, roof + 0.25f, z0 + 6.8f}, kDark);  // exhaust
    for (float sx : {-1.0f, 1.0f}) {
        // Two stripes sweeping down towards the nose, and louvred radiator panels at the back.
        b.box({sx * w / 2 - 0.02f, h * 0.5f, z0}, {sx * w / 2 + 0.02f, h * 0.56f, l / 2 - 1.2f}, lv.trim);
        b.box({sx * w / 2 - 0.02f, h * 0.38f, z0}, {sx * w / 2 + 0.02f, h * 0.42f, l / 2 - 1.2f}, kCream);
        louvres(b, sx * w / 2, h * 0.6f, h * 0.82f, z0 + 0.4f, z0 + 4.2f, lv.paint);
        hoodDoors(b, w / 2, 1.5f, h * 0.34f, z0 + 4.6f, z1 - 0.3f, 4, lv.paint);
        handRail(b, sx * (w / 2 + 0.05f), 2.0f, z0 + 4.8f, z1 - 0.4f);
    }
    cabShell(b, {-w / 2, 1.35f, l / 2 - 3.6f}, {w / 2, h, l / 2 - 1.2f}, lv.paint, h * 0.645f, h * 0.845f);
    sweepZ(b, {{-w / 2, h}, {-w / 2 + 0.25f, h + 0.1f}, {w / 2 - 0.25f, h + 0.1f}, {w / 2, h}}, l / 2 - 3.6f,
           l / 2 - 1.2f, shade(lv.paint, 0.75f));
    horns(b, h + 0.05f, l / 2 - 1.6f);
    // The sloping nose: from the windscreen's foot down to the buffer beam.
    sweepX(b, {{l / 2 - 1.2f, 1.35f}, {l / 2 + 0.05f, 1.35f}, {l / 2 + 0.05f, h * 0.42f}, {l / 2 - 1.2f, h * 0.63f}},
           -w / 2, w / 2, lv.paint);
    b.box({-w / 2, h * 0.36f, l / 2 - 0.02f}, {w / 2, h * 0.4f, l / 2 + 0.08f}, lv.trim);
    for (float sx : {-1.0f, 1.0f}) {
        lamp(b, {sx * w * 0.33f, h * 0.33f, l / 2 + 0.03f}, 0.12f, kLamp);
        lamp(b, {sx * w * 0.33f, h * 0.6f, -l / 2 + 0.3f}, 0.1f, kTailLamp, true);
    }
    lamp(b, {0, h - 0.22f, l / 2 - 1.2f}, 0.12f, kLamp);
    b.box({-w * 0.35f, 1.5f, -l / 2 + 0.25f}, {w * 0.35f, h * 0.82f, -l / 2 + 0.3f}, shade(lv.paint, 0.7f));
}

// Pakistan 1: a boxy full-width diesel with a cab at both ends and grilles along the sides.
void pakistanBoxDiesel(Builder& b, Vec3 s, const Livery& lv) {
    float w = s.x, h = s.y, l = s.z;
    engineChassis(b, s, lv, 3, l * 0.3f);
    b.box({-w / 2, 1.35f, -l / 2 + 0.2f}, {w / 2, h * 0.9f, l / 2 - 2.6f}, lv.paint);
    cabShell(b, {-w / 2, 1.35f, l / 2 - 2.6f}, {w / 2, h * 0.9f, l / 2 - 0.2f}, lv.paint, h * 0.645f, h * 0.84f);
    b.box({-w * 0.44f, h * 0.9f, -l / 2 + 0.5f}, {w * 0.44f, h, l / 2 - 0.5f}, shade(lv.paint, 0.75f));
    for (float sx : {-1.0f, 1.0f})
        b.box({sx * w / 2 - 0.02f, h * 0.40f, -l / 2 + 0.3f}, {sx * w / 2 + 0.02f, h * 0.47f, l / 2 - 0.3f}, lv.trim);
    b.box({-w / 2, h * 0.40f, l / 2 - 0.21f}, {w / 2, h * 0.47f, l / 2 - 0.17f}, lv.trim);
    // The rear cab's windows (closed: nobody drives from there).
    b.box({-w * 0.40f, h * 0.60f, -l / 2 + 0.15f}, {w * 0.40f, h * 0.84f, -l / 2 + 0.2f}, kGlass);
    for (float sx : {-1.0f, 1.0f}) {
        b.box({sx * w / 2 - 0.02f, h * 0.60f, -l / 2 + 0.6f}, {sx * w / 2 + 0.02f, h * 0.82f, -l / 2 + 2.0f}, kGlass);
        for (int i = 0; i < 4; ++i) {
            float z = -l / 2 + 3.0f + static_cast<float>(i) * (l - 6.0f) / 4;
            louvres(b, sx * w / 2, h * 0.55f, h * 0.8f, z, z + (l - 6.0f) / 6, lv.paint);
        }
        handRail(b, sx * (w / 2 + 0.05f), 2.1f, -l / 2 + 2.2f, l / 2 - 2.8f);
    }
    float roof = h;
    for (int i = 0; i < 3; ++i) roofFan(b, roof, -l / 2 + 2.0f + 1.5f * static_cast<float>(i), 0.55f, lv.paint);
    b.cylinderY(0.5f, 0.5f, 0.16f, roof, roof + 0.3f, 8, kDark);
    horns(b, h, l / 2 - 1.0f);
    lamp(b, {0, h * 0.86f, l / 2 - 0.2f}, 0.2f, kLamp);
    for (float sx : {-1.0f, 1.0f}) {
        lamp(b, {sx * w * 0.32f, 1.75f, l / 2 - 0.2f}, 0.1f, kLamp);
        lamp(b, {sx * w * 0.32f, 1.75f, -l / 2 + 0.2f}, 0.1f, kTailLamp, true);
    }
}

// Pakistan 2: a road-switcher hood unit with a high nose: the cab stands behind a tall short
// hood, twin lamps on the nose, a long hood with a big exhaust and fans, walkways with rails.
void pakistanHoodDiesel(Builder& b, Vec3 s, const Livery& lv) {
    float w = s.x, h = s.y, l = s.z;
    engineChassis(b, s, lv, 2, l * 0.3f);
    float hw = w * 0.38f, z0 = -l / 2 + 0.6f, z1 = l / 2 - 2.6f;
    b.box({-hw, 1.35f, z0}, {hw, h * 0.82f, z1}, lv.paint);
    sweepZ(b, {{-hw, h * 0.82f}, {-hw + 0.15f, h * 0.86f}, {hw - 0.15f, h * 0.86f}, {hw, h * 0.82f}}, z0, z1,
           shade(lv.paint, 0.85f));
    for (float sx : {-1.0f, 1.0f}) {
        b.box({sx * hw - 0.01f, 1.35f, z0}, {sx * hw + 0.01f, 1.7f, z1}, lv.trim);  // a low band
        hoodDoors(b, hw, 1.8f, h * 0.78f, z0 + 0.2f, z1 - 0.2f, 6, lv.paint);
        handRail(b, sx * (w / 2 - 0.08f), 2.3f, z0, z1);
        b.box({sx * w / 2 - 0.05f, 1.35f, -l / 2}, {sx * w / 2 + 0.05f, 2.3f, -l / 2 + 0.06f}, kSteel);
    }
    float roof = h * 0.86f;
    for (int i = 0; i < 2; ++i) roofFan(b, roof, z0 + 1.0f + 1.6f * static_cast<float>(i), 0.6f, lv.paint);
    b.box({-0.25f, roof, z0 + 5.2f}, {0.25f, roof + 0.45f, z0 + 5.8f}, kDark);  // exhaust
    b.cylinderY(0, z0 + 7.4f, 0.25f, roof, roof + 0.2f, 8, shade(lv.paint, 0.7f));
    cabShell(b, {-w / 2, 1.35f, l / 2 - 2.6f}, {w / 2, h * 0.9f, l / 2 - 0.2f}, lv.paint, h * 0.645f, h * 0.84f);
    sweepZ(b, {{-w / 2, h * 0.9f}, {-w / 2 + 0.3f, h * 0.96f}, {w / 2 - 0.3f, h * 0.96f}, {w / 2, h * 0.9f}},
           l / 2 - 2.7f, l / 2 - 0.1f, shade(lv.paint, 0.8f));
    for (float sx : {-1.0f, 1.0f})
        b.box({sx * w / 2 - 0.02f, 1.35f, l / 2 - 2.6f}, {sx * w / 2 + 0.02f, 1.7f, l / 2 - 0.2f}, lv.trim);
    horns(b, h * 0.96f, l / 2 - 0.8f);
    // The rear hood's end: tail lamps and a number plate.
    b.box({-hw, 1.4f, z0 - 0.05f}, {hw, h * 0.8f, z0}, shade(lv.paint, 0.8f));
    for (float sx : {-1.0f, 1.0f}) lamp(b, {sx * hw * 0.6f, h * 0.7f, z0 - 0.05f}, 0.1f, kTailLamp, true);
    lamp(b, {0, h * 0.92f, l / 2 - 0.1f}, 0.16f, kLamp);
    for (float sx : {-1.0f, 1.0f}) lamp(b, {sx * w * 0.32f, 1.8f, l / 2 - 0.2f}, 0.11f, kLamp);
    b.box({-w * 0.42f, 1.55f, l / 2 - 0.19f}, {w * 0.42f, 1.65f, l / 2 - 0.15f}, lv.trim);
}

// Pakistan 3: a streamlined electric: cabs at both ends with sloping noses, a light body with a
// band along the sides, a pantograph over each end (the rear one raised on a wired line).
void pakistanElectric(Builder& b, Vec3 s, const Livery& lv, bool up) {
    float w = s.x, h = s.y, l = s.z;
    engineChassis(b, s, lv, 2, l * 0.29f);
    float zb0 = -l / 2 + 1.4f, zb1 = l / 2 - 2.6f;
    b.box({-w / 2, 1.35f, zb0}, {w / 2, h * 0.9f, zb1}, lv.paint);
    sweepZ(b, {{-w / 2, h * 0.9f}, {-w / 2 + 0.4f, h}, {w / 2 - 0.4f, h}, {w / 2, h * 0.9f}}, -l / 2 + 1.4f,
           l / 2 - 0.2f, shade(lv.paint, 0.85f));
    // The rear end: a sloping nose with its closed windscreen.
    sweepX(
        b,
        {{zb0, 1.35f}, {zb0, h * 0.9f}, {-l / 2 + 0.8f, h * 0.9f}, {-l / 2 + 0.1f, h * 0.55f}, {-l / 2 + 0.1f, 1.35f}},
        -w / 2, w / 2, lv.paint);
    sweepX(b,
           {{-l / 2 + 0.78f, h * 0.86f},
            {-l / 2 + 0.2f, h * 0.6f},
            {-l / 2 + 0.16f, h * 0.62f},
            {-l / 2 + 0.74f, h * 0.88f}},
           -w * 0.42f, w * 0.42f, kGlass);
    // The front: the cab and a short sloping nose under the windscreen.
    cabShell(b, {-w / 2, 1.35f, l / 2 - 2.6f}, {w / 2, h * 0.9f, l / 2 - 0.2f}, lv.paint, h * 0.645f, h * 0.84f);
    sweepX(b, {{l / 2 - 0.2f, 1.35f}, {l / 2 + 0.1f, 1.35f}, {l / 2 + 0.1f, h * 0.45f}, {l / 2 - 0.2f, h * 0.63f}},
           -w / 2, w / 2, lv.paint);
    for (float sx : {-1.0f, 1.0f}) {
        b.box({sx * w / 2 - 0.02f, h * 0.44f, -l / 2 + 0.3f}, {sx * w / 2 + 0.02f, h * 0.56f, l / 2 - 0.2f}, lv.trim);
        for (int i = 0; i < 6; ++i) {
            float z = zb0 + 0.5f + static_cast<float>(i) * (zb1 - zb0 - 0.8f) / 6;
            b.box({sx * w / 2 - 0.03f, h * 0.64f, z}, {sx * w / 2 + 0.03f, h * 0.8f, z + 0.9f}, kGlass);
        }
        lamp(b, {sx * w * 0.34f, h * 0.42f, l / 2 + 0.08f}, 0.12f, kLamp);
        lamp(b, {sx * w * 0.34f, h * 0.42f, -l / 2 + 0.1f}, 0.1f, kTailLamp, true);
    }
    b.box({-w / 2, h * 0.47f, l / 2 + 0.05f}, {w / 2, h * 0.53f, l / 2 + 0.12f}, lv.trim);
    float roof = h;
    b.box({-0.04f, roof + 0.4f, -l * 0.3f}, {0.04f, roof + 0.45f, l * 0.3f}, kSteel);
    for (float z : {-l * 0.1f, l * 0.1f}) b.cylinderY(0, z, 0.12f, roof, roof + 0.4f, 6, {0.75f, 0.45f, 0.30f, 1});
    pantograph(b, roof, -l * 0.3f, up);
    pantograph(b, roof, l * 0.22f, false);
    horns(b, roof, l / 2 - 1.0f);
    lamp(b, {0, h * 0.86f, l / 2 - 0.2f}, 0.12f, kLamp);
}

void engineIndia(Builder& b, Vec3 s, const std::vector<Material>& m) {
    const Livery lv = liveryOf(m, {0.22f, 0.22f, 0.24f, 1}, {0.72f, 0.12f, 0.10f, 1});
    switch (modelOf(m)) {
        case 1:
            indiaElectric(b, s, lv, wired(m));
            break;
        case 2:
            indiaWideDiesel(b, s, lv);
            break;
        default:
            indiaHoodDiesel(b, s, lv);
            break;
    }
}

void enginePakistan(Builder& b, Vec3 s, const std::vector<Material>& m) {
    const Livery lv = liveryOf(m, {0.20f, 0.20f, 0.22f, 1}, {0.10f, 0.45f, 0.25f, 1});
    switch (modelOf(m)) {
        case 1:
            pakistanHoodDiesel(b, s, lv);
            break;
        case 2:
            pakistanElectric(b, s, lv, wired(m));
            break;
        default:
            pakistanBoxDiesel(b, s, lv);
            break;
    }
}

// ---------------------------------------------------------------------------
// Coach

// A flat panel on a side of the body at x, facing outwards (away from the centre line).
void sidePanel(Builder& b, float x, float y0, float y1, float z0, float z1, Color c, float glow = 0) {
    outward(b, {x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {0, (y0 + y1) / 2, (z0 + z1) / 2}, c, glow);
    outward(b, {x, y0, z0}, {x, y1, z1}, {x, y0, z1}, {0, (y0 + y1) / 2, (z0 + z1) / 2}, c, glow);
}

// A window: glass in a frame, with bars across it (flat panels: a coach has dozens).
void barredWindow(Builder& b, float x, float y0, float y1, float z0, float z1, Color frame) {
    const float out = x > 0 ? 1.0f : -1.0f;
    sidePanel(b, x + out * 0.01f, y0, y1, z0, z1, {0.20f, 0.26f, 0.30f, 1}, 0.2f);
    sidePanel(b, x + out * 0.02f, y1, y1 + 0.05f, z0 - 0.05f, z1 + 0.05f, frame);
    sidePanel(b, x + out * 0.02f, y0 - 0.05f, y0, z0 - 0.05f, z1 + 0.05f, frame);
    for (int i = 1; i <= 3; ++i) {
        float z = z0 + (z1 - z0) * static_cast<float>(i) / 4;
        sidePanel(b, x + out * 0.025f, y0, y1, z - 0.015f, z + 0.015f, kSteel);
    }
}

void coach(Builder& b, Vec3 s, const std::vector<Material>& m) {
    float w = s.x, h = s.y, l = s.z;
    const Color roof = matColor(m, 0, {0.35f, 0.36f, 0.38f, 1});
    const Color paint = paintOf(m, {0.12f, 0.30f, 0.62f, 1});
    const Color trim = trimFor(m.size() > 1 ? &m[1] : nullptr, paint);
    const float e = l / 2 - 0.3f;  // the body's ends
    for (float z : {-l * 0.34f, l * 0.34f}) bogie(b, z, 2, kBogie);
    b.box({-w / 2 + 0.05f, 0.95f, -e}, {w / 2 - 0.05f, 1.25f, e}, kDark);  // underframe
    // Under the floor: water tanks and battery boxes between the bogies.
    b.cylinderZ(0, 0.8f, 0.35f, -l * 0.2f, -l * 0.02f, 8, kBogie);
    b.box({-1.0f, 0.6f, l * 0.04f}, {-0.3f, 0.95f, l * 0.18f}, kBogie);
    b.box({0.3f, 0.6f, l * 0.04f}, {1.0f, 0.95f, l * 0.18f}, kBogie);
    for (float sign : {-1.0f, 1.0f}) vehicleEnd(b, w * 0.95f, sign * e, sign, 1.35f, kDark);
    // The body and its arched roof.
    b.box({-w / 2, 1.25f, -e}, {w / 2, h * 0.86f, e}, paint);
    std::vector<Vec2> arch;
    for (int i = 0; i <= 6; ++i) {
        float a = kPi * static_cast<float>(i) / 6;
        arch.push_back({-(w / 2) * std::cos(a), h * 0.86f + (h * 0.13f) * std::sin(a)});
    }
    sweepZ(b, arch, -e, e, roof);
    // The livery's band under the windows and a thin line over them.
    for (float sx : {-1.0f, 1.0f}) {
        b.box({sx * w / 2 - 0.02f, h * 0.42f, -e + 0.1f}, {sx * w / 2 + 0.02f, h * 0.5f, e - 0.1f}, trim);
        b.box({sx * w / 2 - 0.02f, h * 0.8f, -e + 0.1f}, {sx * w / 2 + 0.02f, h * 0.82f, e - 0.1f}, trim);
    }
    // Doors near both ends on both sides, where the door leaves that open at a station are
    // (world/meshes/CoachDoors.h); each shut: a darker leaf in a frame, with a small window, a
    // step and grab rails.
    const float doorHalf = mesh::kCoachDoorWidth / 2;
    const float doorAt = mesh::coachDoorCentres(l)[1];
    for (float sx : {-1.0f, 1.0f})
        for (float dz : {-doorAt, doorAt}) {
            float x = sx * w / 2, xo = x + sx * 0.03f;
            float x0 = std::min(x, xo), x1 = std::max(x, xo);
            const float top = mesh::kCoachDoorTop - 0.52f;
            b.box({x0 - 0.005f, 1.3f, dz - doorHalf}, {x1 - 0.005f, top, dz + doorHalf}, shade(paint, 0.8f));
            b.box({x0, top, dz - doorHalf - 0.06f}, {x1, top + 0.06f, dz + doorHalf + 0.06f}, kRubber);
            for (float side : {-1.0f, 1.0f})
                b.box({x0, 1.3f, dz + side * doorHalf - 0.03f}, {x1, top, dz + side * doorHalf + 0.03f}, kRubber);
            b.box({std::min(x, x + sx * 0.04f), h * 0.58f, dz - 0.25f},
                  {std::max(x, x + sx * 0.04f), h * 0.74f, dz + 0.25f}, kGlass);
            b.box({std::min(x, x + sx * 0.25f), 0.95f, dz - doorHalf},
                  {std::max(x, x + sx * 0.25f), 1.0f, dz + doorHalf}, kSteel);
            for (float side : {-1.0f, 1.0f})
                b.box({std::min(x, x + sx * 0.08f), 1.5f, dz + side * (doorHalf + 0.12f) - 0.02f},
                      {std::max(x, x + sx * 0.08f), 2.6f, dz + side * (doorHalf + 0.12f) + 0.02f}, kSteel);
        }
    // Barred windows between the doors, past the toilets' small windows inside each door.
    const float wz0 = -doorAt + doorHalf + 1.3f, wz1 = doorAt - doorHalf - 1.3f;
    int nWin = std::max(3, static_cast<int>((wz1 - wz0) / 1.7f));
    float span = (wz1 - wz0) / static_cast<float>(nWin);
    for (float sx : {-1.0f, 1.0f})
        for (int i = 0; i < nWin; ++i) {
            float z = wz0 + static_cast<float>(i) * span + span * 0.15f;
            barredWindow(b, sx * w / 2, h * 0.56f, h * 0.76f, z, z + span * 0.7f, trim);
        }
    // The toilets' small frosted windows just inside each door.
    for (float sx : {-1.0f, 1.0f})
        for (float dz : {-1.0f, 1.0f})
            sidePanel(b, sx * (w / 2 + 0.01f), h * 0.64f, h * 0.76f, dz * (doorAt - doorHalf - 0.65f) - 0.25f,
                      dz * (doorAt - doorHalf - 0.65f) + 0.25f, {0.75f, 0.78f, 0.78f, 1});
    // Roof ventilators along the middle.
    for (int i = 0; i < 7; ++i) {
        float z = -l * 0.36f + static_cast<float>(i) * l * 0.12f;
        b.box({-0.22f, h * 0.985f, z - 0.28f}, {0.22f, h * 1.03f, z + 0.28f}, shade(roof, 1.15f));
        b.box({-0.16f, h * 1.03f, z - 0.2f}, {0.16f, h * 1.05f, z + 0.2f}, shade(roof, 0.7f));
    }
    // Vestibules: the end doors in their gangway bellows.
    for (float sign : {-1.0f, 1.0f}) {
        float z0 = sign * e, z1 = sign * (l / 2 - 0.02f);
        b.box({-0.6f, 1.3f, std::min(z0, z1)}, {0.6f, h * 0.85f, std::max(z0, z1)}, kRubber);
        b.box({-0.45f, 1.4f, std::min(z0, z1) - 0.01f}, {0.45f, h * 0.8f, std::max(z0, z1) + 0.01f},
              shade(paint, 0.55f));
        lamp(b, {0.9f * sign, 1.8f, z0}, 0.07f, kTailLamp, sign < 0);
    }
}

// Rolling stock stands on the rail tops, which are this far above the waypoint line.
void onRails(Builder& b) {
    b.xf = Mat4::trs({0, 0.52f, 0}, {}, {1, 1, 1});
}

// The far outline: the painted body with its roof, the band and the dark underframe and wheels.
void farBody(Builder& b, Vec3 s, const std::vector<Material>& m, bool coachShape) {
    onRails(b);
    Color paint = paintOf(m, matColor(m, 0, {0.5f, 0.5f, 0.5f, 1}));
    Color trim = trimFor(m.size() > 1 ? &m[1] : nullptr, paint);
    Color roof = coachShape ? matColor(m, 0, {0.35f, 0.36f, 0.38f, 1}) : shade(paint, 0.75f);
    b.box({-1.0f, 0.05f, -s.z / 2 + 1.0f}, {1.0f, 1.25f, s.z / 2 - 1.0f}, kBogie);
    b.box({-s.x / 2, 1.25f, -s.z / 2 + 0.2f}, {s.x / 2, s.y * 0.86f, s.z / 2 - 0.2f}, paint);
    b.box({-s.x / 2 - 0.03f, s.y * 0.42f, -s.z / 2 + 0.3f}, {s.x / 2 + 0.03f, s.y * 0.5f, s.z / 2 - 0.3f}, trim);
    b.box({-s.x * 0.45f, s.y * 0.86f, -s.z / 2 + 0.3f}, {s.x * 0.45f, s.y * 0.98f, s.z / 2 - 0.3f}, roof);
    if (coachShape)
        b.box({-s.x / 2 - 0.03f, s.y * 0.56f, -s.z / 2 + 2}, {s.x / 2 + 0.03f, s.y * 0.76f, s.z / 2 - 2}, kGlass);
    else
        b.box({-s.x * 0.4f, s.y * 0.62f, s.z / 2 - 0.2f}, {s.x * 0.4f, s.y * 0.84f, s.z / 2 - 0.15f}, kGlass);
}

}  // namespace

void registerRollingStockMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kEngineIndia), {[](Builder& b, const MeshInput& in) {
                                                onRails(b);
                                                engineIndia(b, withDefault(in.size, {3, 4, 16}), in.materials);
                                            },
                                            [](Builder& b, const MeshInput& in) {
                                                farBody(b, withDefault(in.size, {3, 4, 16}), in.materials, false);
                                            },
                                            false, GroundRole::Settles});
    r.add(std::string(mesh::kEnginePakistan), {[](Builder& b, const MeshInput& in) {
                                                   onRails(b);
                                                   enginePakistan(b, withDefault(in.size, {3, 4, 16}), in.materials);
                                               },
                                               [](Builder& b, const MeshInput& in) {
                                                   farBody(b, withDefault(in.size, {3, 4, 16}), in.materials, false);
                                               },
                                               false, GroundRole::Settles});
    r.add(std::string(mesh::kCoach), {[](Builder& b, const MeshInput& in) {
                                          onRails(b);
                                          coach(b, withDefault(in.size, {3, 4, 22}), in.materials);
                                      },
                                      [](Builder& b, const MeshInput& in) {
                                          farBody(b, withDefault(in.size, {3, 4, 22}), in.materials, true);
                                      },
                                      false, GroundRole::Settles});
}

}  // namespace ml::meshes
