/*
 * Registers a volume with its scene's index and supplies the geometry the index works with.
 * world() turns the local box or sphere into a world shape with an axis-aligned bounding box,
 * which serves both for choosing grid cells and for the first rejection in overlaps. After that,
 * overlaps picks an exact test by the two shapes. Shapes that just touch count as overlapping
 * throughout.
 */
#include "platform/TriggerVolume.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {

void TriggerVolume::onAttach() {
    if (Scene* s = gameObject().scene()) s->triggers().add(this);
}

void TriggerVolume::onDetach() {
    // index_ is null when the volume was never registered or is already removed, so detaching then
    // does nothing.
    if (index_) index_->remove(this);
}

TriggerVolume::World TriggerVolume::world() const {
    const Transform& t = gameObject().transform();
    World w{};
    w.shape = spec_.shape;
    Quat r = t.rotation();
    Vec3 s = t.lossyScale();
    w.center = t.transformPoint(spec_.center);
    if (spec_.shape == Shape::Sphere) {
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
        // scale (2, 1, -3) becomes 1.5.
        float m = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        w.radius = spec_.radius * m;
        Vec3 e{w.radius, w.radius, w.radius};
        w.aabbMin = w.center - e;
        w.aabbMax = w.center + e;
        return w;
    }
    // The axes carry rotation only and stay unit length; scale goes into the half extents, made
    // positive for mirrored objects.
    w.axis[0] = r * Vec3{1, 0, 0};
    w.axis[1] = r * Vec3{0, 1, 0};
    w.axis[2] = r * Vec3{0, 0, 1};
    w.half = {std::fabs(spec_.size.x * s.x) * 0.5f, std::fabs(spec_.size.y * s.y) * 0.5f,
              std::fabs(spec_.size.z * s.z) * 0.5f};
    Vec3 e{};
    const float h[3] = {w.half.x, w.half.y, w.half.z};
    // Sums each axis's reach along x, y and z. Half extents of 1 turned 45 degrees about Y reach
    // about 1.41 in x and z, and 1 in y.
    for (int i = 0; i < 3; ++i) {
        e.x += std::fabs(w.axis[i].x) * h[i];
        e.y += std::fabs(w.axis[i].y) * h[i];
        e.z += std::fabs(w.axis[i].z) * h[i];
    }
    w.aabbMin = w.center - e;
    w.aabbMax = w.center + e;
    return w;
}

namespace {

bool aabbOverlap(const TriggerVolume::World& a, const TriggerVolume::World& b) {
    return a.aabbMin.x <= b.aabbMax.x && b.aabbMin.x <= a.aabbMax.x && a.aabbMin.y <= b.aabbMax.y &&
           b.aabbMin.y <= a.aabbMax.y && a.aabbMin.z <= b.aabbMax.z && b.aabbMin.z <= a.aabbMax.z;
}

// Closest point of an oriented box to p.
Vec3 closestOnBox(const TriggerVolume::World& box, Vec3 p) {
    Vec3 d = p - box.center;
    Vec3 q = box.center;
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    for (int i = 0; i < 3; ++i) {
        // Clamping along each box axis leaves a point inside the box unchanged, so a sphere
        // centred inside has distance 0 and overlaps.
        float dist = std::clamp(dot(d, box.axis[i]), -h[i], h[i]);
        q += box.axis[i] * dist;
    }
    return q;
}

// Separating-axis test of two oriented boxes (the 15 axes).
bool boxBox(const TriggerVolume::World& a, const TriggerVolume::World& b) {
    const float ah[3] = {a.half.x, a.half.y, a.half.z};
    const float bh[3] = {b.half.x, b.half.y, b.half.z};
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = dot(a.axis[i], b.axis[j]);
            // Nearly parallel edges give a cross product close to zero; the small margin keeps
            // rounding from reporting a false gap there.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vec3 tv = b.center - a.center;
    float t[3] = {dot(tv, a.axis[0]), dot(tv, a.axis[1]), dot(tv, a.axis[2])};
    for (int i = 0; i < 3; ++i) {
        float rb = bh[0] * AbsR[i][0] + bh[1] * AbsR[i][1] + bh[2] * AbsR[i][2];
        // Half extents of 1 and 1 on aligned boxes reach 2 together, so centres 2.5 apart on this
        // axis are separated.
        if (std::fabs(t[i]) > ah[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ah[0] * AbsR[0][j] + ah[1] * AbsR[1][j] + ah[2] * AbsR[2][j];
        // t is held in a's frame, so it is projected onto b's axis through R.
        float proj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(proj) > ra + bh[j]) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The axis is a's edge i crossed with b's edge j. It is perpendicular to both, so only
            // the other two extents of each box contribute.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ah[i1] * AbsR[i2][j] + ah[i2] * AbsR[i1][j];
            float rb = bh[j1] * AbsR[i][j2] + bh[j2] * AbsR[i][j1];
            float proj = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (proj > ra + rb) return false;
        }
    return true;
}

}  // namespace

bool TriggerVolume::overlaps(const World& a, const World& b) {
    if (!aabbOverlap(a, b)) return false;
    using S = Shape;
    if (a.shape == S::Sphere && b.shape == S::Sphere) {
        float r = a.radius + b.radius;
        Vec3 d = a.center - b.center;
        // Comparing squares avoids a square root.
        return dot(d, d) <= r * r;
    }
    if (a.shape == S::Sphere || b.shape == S::Sphere) {
        const World& sphere = a.shape == S::Sphere ? a : b;
        const World& box = a.shape == S::Sphere ? b : a;
        Vec3 d = closestOnBox(box, sphere.center) - sphere.center;
        return dot(d, d) <= sphere.radius * sphere.radius;
    }
    return boxBox(a, b);
}

}  // namespace ml
