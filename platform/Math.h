#pragma once
// Vector and rotation helpers the game relies on: move toward, distance,
// face toward, rotation interpolation, Euler rotations, clamped lerp, ping-pong.
#include <algorithm>
#include <cmath>

namespace ml {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }
inline Vec3 normalize(Vec3 a) {
    float l = length(a);
    return l > 1e-12f ? a / l : Vec3{};
}
inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }

// Moves `from` toward `to` by at most `maxDelta`, landing exactly on `to` when closer.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float dist = length(d);
    if (dist <= maxDelta || dist == 0.0f) return to;
    return from + d / dist * maxDelta;
}

// A fixed draw in [0, 1] for a number: scenery placed from it looks the same on every run.
inline float hashUnit(unsigned n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return static_cast<float>(n & 0xffffff) / static_cast<float>(0xffffff);
}

// Goes 0 → length → 0 as t rises.
inline float pingPong(float t, float len) {
    if (len <= 0) return 0;
    float m = std::fmod(std::fabs(t), len * 2);
    return len - std::fabs(m - len);
}

// Unit quaternion. Forward is +Z, up is +Y (left-handed, as a game world is laid out).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(Quat a, Quat b) = default;

    static Quat identity() { return {}; }
    static Quat axisAngle(Vec3 axis, float degrees) {
        Vec3 n = normalize(axis);
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation about Z, then X, then Y (degrees), the usual game convention.
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return axisAngle({0, 1, 0}, yDeg) * axisAngle({1, 0, 0}, xDeg) * axisAngle({0, 0, 1}, zDeg);
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    // Rotation whose forward axis points along `forward`, with the world's up as up.
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * q.w + cross(u, t);
    }
    Quat conjugate() const { return {-x, -y, -z, w}; }
    Vec3 forward() const { return *this * Vec3{0, 0, 1}; }
    Vec3 eulerAngles() const;  // degrees, each in [0, 360)
};

inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Quat normalize(Quat q) {
    float l = std::sqrt(dot(q, q));
    if (l < 1e-12f) return {};
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}
// Spherical interpolation with the factor clamped to 0..1; result normalised.
Quat slerp(Quat a, Quat b, float t);
float angleBetween(Quat a, Quat b);  // degrees

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

}  // namespace ml
