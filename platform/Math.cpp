/*
 * Builds a rotation from a view direction, turns a rotation back into Euler degrees, blends two
 * rotations and measures the angle between them. lookRotation() and eulerAngles() work through
 * rotation matrix terms, slerp() and angleBetween() through the quaternion dot product.
 */
#include "platform/Math.h"

namespace ml {

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalize(forward);
    if (length(f) < 1e-6f) return {};
    Vec3 r = cross(up, f);
    if (length(r) < 1e-6f) r = {1, 0, 0};  // looking straight up or down
    r = normalize(r);
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f → quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by s, four times one component of q, and the choice keeps s well above
    // zero. Forward (0, 0, -1) gives trace -1, takes the m11 branch with s = 4 and yields y = 1, a
    // half turn.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return normalize(q);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): Y * X * Z order.
    float sinX = 2 * (w * x - y * z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // Near 90 degrees of X, the Y and Z turns share one axis, so Y takes the combined turn and Z
    // is 0: (90, 30, 10) comes back as (90, 20, 0).
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    } else {
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * kRad2Deg, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float c = dot(a, b);
    // q and -q are the same rotation; negating b takes the shorter arc.
    if (c < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    // sin(theta) nears zero here and is a divisor below, so a normalised straight blend replaces
    // it.
    if (c > 0.9995f) {
        return normalize(Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(c), s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return normalize(Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

float angleBetween(Quat a, Quat b) {
    // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees.
    // fabs() treats q and -q alike.
    float c = std::fabs(dot(normalize(a), normalize(b)));
    return 2.0f * std::acos(std::min(c, 1.0f)) * kRad2Deg;
}

}  // namespace ml
