#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backends/gl/MeshBuilder.h"
#include "world/meshes/MeshKinds.h"

using namespace ml;
using namespace ml::gl;

namespace {

// One bad vertex fails the whole mesh. A mesh with no vertices passes, so the caller has to check
// triangles() as well.
bool finite(const MeshData& m) {
    for (auto& v : m.vertices)
        if (!std::isfinite(v.px) || !std::isfinite(v.py) || !std::isfinite(v.pz) || !std::isfinite(v.nx)) return false;
    return true;
}

}  // namespace

TEST(MeshBuilder, EveryKindBuildsFiniteGeometry) {
    for (auto kind : mesh::kAll) {
        std::string k(kind);
        if (k == mesh::kSky || k == mesh::kRailLine) continue;  // drawn by the sky pass / needs waypoints
        MeshData m = buildMesh(k, {1, 1, 1}, {Material{}});
        EXPECT_GT(m.triangles(), 0u) << k;
        EXPECT_EQ(m.vertices.size() % 3, 0u) << k;
        EXPECT_TRUE(finite(m)) << k;
    }
}

TEST(MeshBuilder, AFigureTakesThePoseOfItsClipAtASmallCost) {
    // The member pointer picks the axis, so one loop serves height and depth. The start value lies
    // far beyond a real vertex, which lets the first one replace it.
    auto extent = [](const MeshData& m, float Vertex::*axis, bool max) {
        float v = max ? -1e9f : 1e9f;
        for (const Vertex& x : m.vertices) v = max ? std::max(v, x.*axis) : std::min(v, x.*axis);
        return v;
    };
    MeshData idle = buildFigure({1, 1, 1}, {Material{}}, "idle", 0);
    MeshData sitting = buildFigure({1, 1, 1}, {Material{}}, "sitting", 0);
    EXPECT_LE(idle.triangles(), 100u) << "a figure is cheap";
    EXPECT_NEAR(extent(idle, &Vertex::py, true), 1.75f, 0.1f) << "head at about 1.75";
    EXPECT_NEAR(extent(idle, &Vertex::py, false), 0, 0.05f) << "standing on its origin";
    // Seated at knee height, thighs level and forward (+Z).
    EXPECT_LT(extent(sitting, &Vertex::py, true), 1.45f);
    EXPECT_GT(extent(sitting, &Vertex::pz, true), 0.4f);
    // A stride: half a cycle later the other leg is in front.
    MeshData a = buildFigure({1, 1, 1}, {Material{}}, "walking", 0.25f);
    MeshData b = buildFigure({1, 1, 1}, {Material{}}, "walking", 0.75f);
    // Finds the foot in front: among vertices below 0.5, the one with the largest z gives its x,
    // whose sign tells which side the leg is on.
    auto frontFootX = [&](const MeshData& m) {
        float z = -1e9f, x = 0;
        for (const Vertex& v : m.vertices)
            if (v.py < 0.5f && v.pz > z) z = v.pz, x = v.px;
        return x;
    };
    // Opposite signs give a negative product. The same foot leading twice gives a positive one,
    // whichever side it is.
    EXPECT_LT(frontFootX(a) * frontFootX(b), 0) << "the same foot leads all the time";
    EXPECT_EQ(figureCycle("sitting"), 0) << "a still pose";
    EXPECT_GT(figureCycle("walking"), 0);
}

TEST(MeshBuilder, UnknownKindIsABoxOfTheGivenSize) {
    MeshData m = buildMesh("no_such_mesh", {2, 4, 6}, {Material{"m", {0.2f, 0.4f, 0.6f, 1}, ""}});
    // Six faces of two triangles each. The box reaches half its size along each positive axis, so
    // 2, 4, 6 gives 1, 2, 3.
    ASSERT_EQ(m.triangles(), 12u);
    float maxX = 0, maxY = 0, maxZ = 0;
    for (auto& v : m.vertices) maxX = std::max(maxX, v.px), maxY = std::max(maxY, v.py), maxZ = std::max(maxZ, v.pz);
    EXPECT_FLOAT_EQ(maxX, 1);
    EXPECT_FLOAT_EQ(maxY, 2);
    EXPECT_FLOAT_EQ(maxZ, 3);
}

TEST(MeshBuilder, RailLineFollowsItsWaypointsAndGrowsWithLength) {
    std::vector<Vec3> shortLine{{0, 0, 0}, {0, 0, 50}};
    std::vector<Vec3> bend{{0, 0, 0}, {0, 0, 50}, {30, 0, 90}, {80, 0, 110}};
    MeshData a = buildMesh(std::string(mesh::kRailLine), {1, 1, 1}, {Material{}}, shortLine);
    MeshData b = buildMesh(std::string(mesh::kRailLine), {1, 1, 1}, {Material{}}, bend);
    ASSERT_GT(a.triangles(), 0u);
    // The bend is 50 + 50 + about 54 = 154 long against 50, roughly three times, so asking for
    // twice the triangles leaves room for parts that do not scale with length.
    EXPECT_GT(b.triangles(), a.triangles() * 2);
    // Every vertex lies within the ballast's half-width of the polyline.
    auto distToLine = [&](Vec3 p) {
        float best = 1e9f;
        for (std::size_t i = 0; i + 1 < bend.size(); ++i) {
            Vec3 d = bend[i + 1] - bend[i];
            // Projects p on the segment and holds t between its ends. For p = (2, 0, 60) on the
            // first segment, 3000 / 2500 = 1.2 is cut to 1, so q is its end (0, 0, 50). Repeated
            // waypoints would make dot(d, d) zero.
            float t = std::clamp(dot(p - bend[i], d) / dot(d, d), 0.0f, 1.0f);
            Vec3 q = bend[i] + d * t;
            best = std::min(best, std::hypot(p.x - q.x, p.z - q.z));
        }
        return best;
    };
    for (auto& v : b.vertices) ASSERT_LT(distToLine({v.px, v.py, v.pz}), 3.5f);
    // One or no waypoints: nothing to draw, and no crash.
    EXPECT_EQ(buildMesh(std::string(mesh::kRailLine), {1, 1, 1}, {}, {{0, 0, 0}}).triangles(), 0u);
}

TEST(MeshBuilder, EnginePaintSlotColoursTheBody) {
    // Faces are shaded by their direction, so compare hues: the colour scaled to its largest channel.
    auto countColour = [](const MeshData& m, Color c) {
        auto hue = [](float r, float g, float b) {
            // The floor of 1e-4 keeps black from dividing by zero. Paint of 0.9, 0.1, 0.8 and the
            // same paint shaded to half both become about 1, 0.11, 0.89.
            float k = std::max({r, g, b, 1e-4f});
            return Vec3{r / k, g / k, b / k};
        };
        Vec3 want = hue(c.r, c.g, c.b);
        int n = 0;
        for (auto& v : m.vertices)
            if (distance(hue(v.r, v.g, v.b), want) < 0.03f) ++n;
        return n;
    };
    // Grey scales to 1, 1, 1, far from the custom paint's hue, so the frame's faces do not count
    // as that paint.
    Material frame{"frame", {0.2f, 0.2f, 0.2f, 1}, ""};
    Material blue{"paint", {1, 1, 1, 1}, "paint_blue"};
    Material custom{"paint", {0.9f, 0.1f, 0.8f, 1}, ""};
    Color blueC = paintColor(blue);
    for (auto kind : {mesh::kEngineIndia, mesh::kEnginePakistan, mesh::kCoach}) {
        EXPECT_GT(countColour(buildMesh(std::string(kind), {1, 1, 1}, {frame, blue}), blueC), 30) << kind;
        EXPECT_GT(countColour(buildMesh(std::string(kind), {1, 1, 1}, {frame, custom}), custom.color), 30) << kind;
        EXPECT_EQ(countColour(buildMesh(std::string(kind), {1, 1, 1}, {frame, custom}), blueC), 0) << kind;
    }
}

TEST(MeshBuilder, RollingStockStandsOnTheRails) {
    for (auto kind : {mesh::kEngineIndia, mesh::kEnginePakistan, mesh::kCoach}) {
        MeshData m = buildMesh(std::string(kind), {1, 1, 1}, {});
        float minY = 1e9f;
        for (auto& v : m.vertices) minY = std::min(minY, v.py);
        EXPECT_NEAR(minY, 0.57f, 0.06f) << kind;  // wheels on the 0.52 m rail tops
    }
}

TEST(MeshBuilder, SpeedBoardShowsItsNumber) {
    auto tris = [](const std::string& text, const std::string& objectName) {
        return buildMesh(std::string(mesh::kSpeedBoard), {1, 1, 1}, {Material{"b", {1, 1, 1, 1}, text}}, {}, objectName).triangles();
    };
    std::size_t blank = tris("", "Board");
    EXPECT_GT(tris("8", ""), tris("1", ""));      // more segments lit
    EXPECT_GT(tris("120", ""), tris("12", ""));
    EXPECT_GT(tris("", "60"), blank);             // the object's name when the material has none
}

// A turn board's arrow points the way of the turn as the driver sees it: facing the board's
// +Z face, the viewer's left is the board's +X.
TEST(MeshBuilder, TurnBoardArrowPointsTheWayOfTheTurn) {
    auto tip = [](const std::string& arrow) {
        MeshData m = buildMesh(std::string(mesh::kSpeedBoard), {1.6f, 3.4f, 1}, {Material{"b", {1, 0.85f, 0.1f, 1}, arrow}});
        float best = 0;
        for (auto& v : m.vertices)
            if (v.r < 0.1f && v.pz > 0.11f && std::fabs(v.px) > std::fabs(best)) best = v.px;
        return best;
    };
    // Blinking lights its lamps and keeps the arrow.
    auto lamps = [](const std::string& arrow) {
        MeshData m =
            buildMesh(std::string(mesh::kSpeedBoard), {1.6f, 3.4f, 1}, {Material{"b", {1, 0.85f, 0.1f, 1}, arrow}});
        int lit = 0;
        for (auto& v : m.vertices) lit += v.glow > 0.99f ? 1 : 0;
        return lit;
    };
    for (const char* lit : {"", "_lit"}) {
        SCOPED_TRACE(lit);
        EXPECT_GT(tip(std::string("arrow_left") + lit), 0.3f);
        EXPECT_LT(tip(std::string("arrow_right") + lit), -0.3f);
    }
    EXPECT_EQ(lamps("arrow_left"), 0);
    EXPECT_GT(lamps("arrow_left_lit"), 0);
}

TEST(MeshBuilder, MatricesRoundTrip) {
    // Shift, turn and scale all differ from identity, so a part that the inverse leaves out shows
    // as an error.
    Mat4 m = Mat4::trs({3, 4, 5}, Quat::euler(10, 70, 20), {2, 2, 2});
    Vec3 p{1, -2, 3};
    Vec3 q = m.inverse().point(m.point(p));
    EXPECT_NEAR(q.x, p.x, 1e-4f);
    EXPECT_NEAR(q.y, p.y, 1e-4f);
    EXPECT_NEAR(q.z, p.z, 1e-4f);
    // The view maps a point straight ahead of the camera to the GL eye's -Z.
    Quat look = Quat::euler(0, 90, 0);
    Vec3 ahead = Mat4::view({10, 0, 0}, look).point(Vec3{10, 0, 0} + look.forward() * 5);
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.z, -5, 1e-4f);
}

namespace {

// The engine kinds with their paint slot naming which of the country's engines, and the line
// wired or not (slot 0's floatProperty).
MeshData engineOf(std::string_view kind, int model, bool wired = false) {
    Material frame{"frame", {0.2f, 0.2f, 0.2f, 1}, "", wired ? 1.0f : 0.0f};
    Material paint{"paint", {1, 1, 1, 1}, "paint_blue", static_cast<float>(model)};
    return buildMesh(std::string(kind), {3, 4, 16}, {frame, paint});
}

float top(const MeshData& m) {
    float y = -1e9f;
    for (const Vertex& v : m.vertices) y = std::max(y, v.py);
    return y;
}

// Distance along the ray to the nearest triangle it meets, or a large number.
float firstHit(const MeshData& m, Vec3 o, Vec3 d) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        auto p = [&](std::size_t k) { return Vec3{m.vertices[k].px, m.vertices[k].py, m.vertices[k].pz}; };
        Vec3 a = p(i), e1 = p(i + 1) - a, e2 = p(i + 2) - a;
        Vec3 h = cross(d, e2);
        float det = dot(e1, h);
        if (std::abs(det) < 1e-7f) continue;
        Vec3 s = o - a;
        float u = dot(s, h) / det;
        if (u < 0 || u > 1) continue;
        Vec3 q = cross(s, e1);
        float v = dot(d, q) / det;
        if (v < 0 || u + v > 1) continue;
        float t = dot(e2, q) / det;
        if (t > 1e-4f) best = std::min(best, t);
    }
    return best;
}

}  // namespace

TEST(MeshBuilder, EachCountryHasThreeEnginesOfTheirOwnShapeWithinBudget) {
    for (auto kind : {mesh::kEngineIndia, mesh::kEnginePakistan}) {
        std::vector<MeshData> engines;
        for (int model = 0; model < 3; ++model) engines.push_back(engineOf(kind, model));
        for (int a = 0; a < 3; ++a) {
            // The player's train is an engine and three coaches, well under 15,000 triangles.
            EXPECT_LT(engines[a].triangles(), 4500u) << kind << " " << a;
            for (int b = a + 1; b < 3; ++b) EXPECT_NE(engines[a].triangles(), engines[b].triangles()) << kind;
        }
        // Seen far off, an outline of a few boxes.
        MeshData far = buildMesh(std::string(kind), {3, 4, 16}, {Material{}}, {}, {}, 1);
        EXPECT_LT(far.triangles(), 100u) << kind;
    }
    MeshData coach = buildMesh(std::string(mesh::kCoach), {3, 4, 22}, {Material{}});
    EXPECT_LT(coach.triangles(), 3000u);
    EXPECT_LT(buildMesh(std::string(mesh::kCoach), {3, 4, 22}, {Material{}}, {}, {}, 1).triangles(), 100u);
}

// From the driver's seat (as the cab camera is placed, on the rail-top lift) the view through
// the windscreen is clear in every engine: nothing is met before the glass, ahead, a little to
// either side, up or down.
TEST(MeshBuilder, EveryEnginesCabIsHollowAroundTheDriversView) {
    struct Seat {
        std::string_view kind;
        Vec3 eye;
        float windscreen;  // how far ahead the glass is
    };
    const Seat seats[] = {{mesh::kEngineIndia, {-0.75f, 3.45f, 5.7f}, 1.1f},
                          {mesh::kEnginePakistan, {-0.75f, 3.45f, 6.7f}, 1.1f}};
    for (const Seat& s : seats)
        for (int model = 0; model < 3; ++model)
            for (bool wired : {false, true}) {
                MeshData m = engineOf(s.kind, model, wired);
                for (Vec3 d :
                     {Vec3{0, 0, 1}, Vec3{-0.3f, 0, 1}, Vec3{0.3f, 0, 1}, Vec3{0, 0.12f, 1}, Vec3{0, -0.2f, 1}}) {
                    d = normalize(d);
                    EXPECT_GT(firstHit(m, s.eye, d), s.windscreen / d.z - 0.12f)
                        << s.kind << " engine " << model << " looking along (" << d.x << ", " << d.y << ", " << d.z
                        << ")";
                }
            }
}

TEST(MeshBuilder, AnElectricRaisesItsPantographOnAWiredLineAndADieselHasNone) {
    // India's second engine and Pakistan's third are the electrics.
    EXPECT_GT(top(engineOf(mesh::kEngineIndia, 1, true)), top(engineOf(mesh::kEngineIndia, 1, false)) + 1);
    EXPECT_GT(top(engineOf(mesh::kEnginePakistan, 2, true)), top(engineOf(mesh::kEnginePakistan, 2, false)) + 1);
    for (int model : {0, 2})
        EXPECT_EQ(engineOf(mesh::kEngineIndia, model, true).triangles(),
                  engineOf(mesh::kEngineIndia, model).triangles());
    EXPECT_LT(top(engineOf(mesh::kEngineIndia, 1, true)), 4.52f + 2.2f) << "reaches the wire, not the sky";
}
