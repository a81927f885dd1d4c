#pragma once
// The geometry toolkit the mesh kinds are built with: low-poly, flat-shaded, vertex-coloured
// triangles, a 4×4 matrix, a small appender and the colour helpers every shape uses.
// Pure CPU work: no GL here, so tests (and each kind's builder, wherever it lives) can use it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshRenderer.h"

namespace ml::render {

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b;
    float glow;  // 0 lit by the sun, 1 self-lit (lamp lenses, lit windows)
};

struct MeshData {
    std::vector<Vertex> vertices;  // triangle list, three per face, flat normals
    std::size_t triangles() const { return vertices.size() / 3; }
    void append(const MeshData& other);
};

// Column-major 4×4 matrix (GL layout).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fovyDeg, float aspect, float n, float f);
    static Mat4 view(Vec3 eye, Quat rot);  // left-handed world (forward +Z) into GL eye space
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    Vec3 point(Vec3 p) const;
    Vec3 dir(Vec3 d) const;
    Mat4 inverse() const;
};

// A small appender used by every shape.
class Builder {
public:
    explicit Builder(MeshData& out) : out_(out) {}
    void tri(Vec3 a, Vec3 b, Vec3 c, Color col, float glow = 0);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col,
              float glow = 0);  // a b c d counter-clockwise seen from outside
    // Axis-aligned box from min to max corner (before `xf`).
    void box(Vec3 mn, Vec3 mx, Color col, float glow = 0, bool bottom = false);
    // A prism along Z of an n-gon of radius r centred at (cx, cy).
    void cylinderZ(float cx, float cy, float r, float z0, float z1, int n, Color col, float glow = 0);
    void cylinderY(float cx, float cz, float r, float y0, float y1, int n, Color col, float glow = 0);
    void cone(Vec3 base, float r, float h, int n, Color col);
    void discZ(Vec3 c, float r, int n, Color col, float glow);  // facing +Z
    // Digits and simple letters drawn as bars on a plane facing +Z, centred at c, of height h.
    void digitsZ(const std::string& text, Vec3 c, float h, Color col, float glow = 0);
    Mat4 xf;  // applied to every point appended

private:
    MeshData& out_;
};

// A repeatable number in [0, 1] for a grid cell, and smooth noise in [0, 1] over the plane.
float cellHash(int x, int z);
float valueNoise(float x, float z);

// Paint colours by scheme name ("paint_red", ...); the material colour when the name is unknown.
Color paintColor(const Material& m);
// Material slot 1's paint when it names one or sets a colour, otherwise `fallback`.
Color paintOf(const std::vector<Material>& m, Color fallback);
// Slot i's colour unless it is left white ("not set"), otherwise `fallback`.
Color matColor(const std::vector<Material>& m, std::size_t i, Color fallback);
Color shade(Color c, float k);         // brighter (k > 1) or darker, clamped at 1
Color mix(Color a, Color b, float t);  // opaque
// A size left at (1, 1, 1) means "the kind's usual size" `d`.
Vec3 withDefault(Vec3 s, Vec3 d);

// Colours shared by many shapes.
inline constexpr Color kDark{0.13f, 0.13f, 0.14f, 1};
inline constexpr Color kGlass{0.16f, 0.24f, 0.32f, 1};
inline constexpr Color kStripe{0.95f, 0.80f, 0.25f, 1};
inline constexpr Color kHeadLamp{1.0f, 0.95f, 0.75f, 1};

}  // namespace ml::render
