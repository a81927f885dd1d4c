#pragma once
// Low-poly, flat-shaded, vertex-coloured shapes built in code for every mesh kind
// (platform/render/MeshKinds.h). Pure CPU work: no GL here, so tests can check it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshRenderer.h"

namespace ml::gl {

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
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, float glow = 0);  // a b c d counter-clockwise seen from outside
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

class Font;
// The font that letters names the stroke capitals cannot draw (Hindi, Urdu) on name boards;
// the renderer sets it. True from lettering that met a face still being fetched (the web
// build), until the renderer has the shapes made again.
void setLetteringFont(Font* font);
Font* letteringFont();
bool letteringIncomplete();
void clearLetteringIncomplete();

// The shape for one renderer. `waypoints` are used by "rail_line" (world positions; then the
// result is in world space); other kinds are in the object's local space. `detail` 1 is the
// far level: the same outline in fewer triangles (kinds without one give their full shape).
MeshData buildMesh(const MeshRenderer& renderer, const std::vector<Vec3>& waypoints = {},
                   const std::string& objectName = {}, int detail = 0);
MeshData buildMesh(const std::string& kind, Vec3 size, const std::vector<Material>& materials,
                   const std::vector<Vec3>& waypoints = {}, const std::string& objectName = {}, int detail = 0);

// A stretch of "rail_line" whose first sleeper lies `sleeperPhase` metres along it, so that
// stretches built one by one join with even sleeper spacing. The first `leadIn` and last
// `leadOut` waypoints are the neighbouring stretches' ends: they only shape the joins.
// Where the first sleeper after waypoint `to` lies, given where it lay after `from`.
float sleeperCarry(const std::vector<Vec3>& waypoints, std::size_t from, std::size_t to, float carry);
MeshData buildTrack(Vec3 size, const std::vector<Material>& materials, const std::vector<Vec3>& waypoints,
                    float sleeperPhase, int detail = 0, std::size_t leadIn = 0, std::size_t leadOut = 0);

// A repeatable number in [0, 1] for a grid cell, and smooth noise in [0, 1] over the plane.
float cellHash(int x, int z);
float valueNoise(float x, float z);
// A station character ("figure") in a pose: `clip` is one of the clips of docs/animations.md
// ("idle" for an unknown one), `phase` the point of its cycle, 0 to 1.
MeshData buildFigure(Vec3 size, const std::vector<Material>& materials, const std::string& clip, float phase);
// Seconds per cycle of a figure's clip; 0 for a pose that holds still.
float figureCycle(const std::string& clip);

// Paint colours by scheme name ("paint_red", ...); the material colour when the name is unknown.
Color paintColor(const Material& m);

}  // namespace ml::gl
