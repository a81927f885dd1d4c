/*
 * Checks how meshes are prepared for drawing in batches: vertices are packed into a compact form,
 * triangles are shared out among square ground cells, and long tracks are built in stretches. The
 * packing and cell tests use small hand-made shapes whose results can be worked out. The track and
 * far level tests build real meshes and compare two ways of making the same shape, by vertex
 * positions or by bounding box. Both use the same bent line, so changing it affects both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "backends/gl/Batching.h"
#include "backends/gl/MeshBuilder.h"
#include "world/meshes/MeshKinds.h"

using namespace ml;
using namespace ml::gl;

namespace {

struct Box {
    // Starts inside out, so the first vertex sets both corners; a mesh without vertices leaves it
    // that way.
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
};

Box boundsOf(const MeshData& m) {
    Box b;
    for (auto& v : m.vertices) {
        b.mn = {std::min(b.mn.x, v.px), std::min(b.mn.y, v.py), std::min(b.mn.z, v.pz)};
        b.mx = {std::max(b.mx.x, v.px), std::max(b.mx.y, v.py), std::max(b.mx.z, v.pz)};
    }
    return b;
}

// 41 points along an arc of radius 300, 0.02 radians or about 6 units apart. The extra 0.37 per
// step in z makes the segments slightly unequal, from about 6.0 to 6.3, so sleeper spacing can't
// line up with the points by chance.
std::vector<Vec3> bentLine() {
    std::vector<Vec3> pts;
    for (int i = 0; i <= 40; ++i) {
        float a = static_cast<float>(i) * 0.02f;
        pts.push_back({std::sin(a) * 300, 0, 300 - std::cos(a) * 300 + i * 0.37f});
    }
    return pts;
}

}  // namespace

TEST(Batching, PackedVerticesKeepPlaceNormalColourAndGlow) {
    Vertex v{1, 2, 3, 0, 0, 1, 0.2f, 0.5f, 1.0f, 0.8f};
    Mat4 m = Mat4::trs({10, 0, -5}, Quat::euler(0, 90, 0), {2, 2, 2});
    PackedVertex p = pack(v, m);
    // The scale of 2 lengthens the turned normal, so it is normalized before comparing.
    Vec3 where = m.point({1, 2, 3}), n = normalize(m.dir({0, 0, 1}));
    EXPECT_NEAR(p.px, where.x, 1e-4f);
    EXPECT_NEAR(p.py, where.y, 1e-4f);
    EXPECT_NEAR(p.pz, where.z, 1e-4f);
    // Normals are stored as whole steps of 1/127, about 0.008, hence the coarser tolerance.
    EXPECT_NEAR(p.nx / 127.0f, n.x, 0.01f);
    EXPECT_NEAR(p.nz / 127.0f, n.z, 0.01f);
    // Colours and glow scale to 255 and round to nearest: 0.2 gives 51, 0.5 gives 127.5 and so
    // 128, 0.8 gives 204.
    EXPECT_EQ(p.r, 51);
    EXPECT_EQ(p.g, 128);
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(p.glow, 204);
}

TEST(Batching, TrianglesGoToTheCellOfTheirCentreAndDroppedCellsGetNone) {
    MeshData m;
    Builder b(m);
    b.tri({10, 0, 10}, {20, 0, 10}, {10, 0, 20}, {1, 0, 0, 1});                                   // cell (0, 0)
    b.tri({kCellSize + 10, 0, 5}, {kCellSize + 20, 0, 5}, {kCellSize + 10, 0, 9}, {0, 1, 0, 1});  // cell (1, 0)
    b.tri({-30, 0, -30}, {-20, 0, -30}, {-30, 0, -20}, {0, 0, 1, 1});                             // cell (-1, -1)
    std::map<long long, std::vector<PackedVertex>> got;
    // Below zero the cell index must round down: rounding toward zero would put this triangle in
    // cell (0, 0) with the first.
    long long dropped = cellOf({-25, 0, -25});
    // Returning null drops the cell's triangles. got[id] is not touched for that cell, or it would
    // add an empty entry and the count below would be 3.
    splitByCell(m, Mat4{}, kCellSize, [&](long long id) { return id == dropped ? nullptr : &got[id]; });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[cellOf({15, 0, 15})].size(), 3u);
    EXPECT_EQ(got[cellOf({kCellSize + 15, 0, 6})].size(), 3u);
    EXPECT_EQ(got[cellOf({kCellSize + 15, 0, 6})][0].g, 255);
    // Listing the cells takes no filter, so the dropped one counts too.
    EXPECT_EQ(cellsOf(m, Mat4{}).size(), 3u);
}

TEST(Batching, ATrackBuiltInStretchesIsTheWholeTrack) {
    // Batches build a long line stretch by stretch; the sleepers must keep their spacing
    // across the joins, exactly as the whole line lays them.
    std::vector<Vec3> pts = bentLine();
    MeshData whole = buildMesh(std::string(mesh::kRailLine), {1, 1, 1}, {Material{}}, pts);
    MeshData joined;
    float carry = 0;
    // Neighbouring stretches share their end point: 0 to 7, 7 to 14, and finally 35 to 40.
    for (std::size_t from = 0; from + 1 < pts.size(); from += 7) {
        std::size_t to = std::min(pts.size() - 1, from + 7);
        // One more point on each side, where there is one, lets the stretch see how the line runs
        // on past the join. The second stretch is given points 6 to 15 but covers 7 to 14.
        std::size_t in = from > 0 ? 1 : 0, out = to + 1 < pts.size() ? 1 : 0;
        std::vector<Vec3> part(pts.begin() + static_cast<std::ptrdiff_t>(from - in),
                               pts.begin() + static_cast<std::ptrdiff_t>(to + out) + 1);
        joined.append(buildTrack({1, 1, 1}, {Material{}}, part, carry, 0, in, out));
        // Updated only after the stretch is built, because buildTrack needs the carry from the
        // stretches before it.
        carry = sleeperCarry(pts, from, to, carry);
    }
    // Must stop the test on a mismatch, as the loop below indexes both lists by the first one's
    // size.
    ASSERT_EQ(joined.vertices.size(), whole.vertices.size());
    auto key = [](const Vertex& v) { return std::vector<float>{v.px, v.py, v.pz}; };
    std::vector<std::vector<float>> a, b;
    for (auto& v : whole.vertices) a.push_back(key(v));
    for (auto& v : joined.vertices) b.push_back(key(v));
    // Stretches may emit vertices in another order than the whole line, so both lists are sorted
    // by position.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(a[i][k], b[i][k], 1e-3f) << "vertex " << i;
}

TEST(Batching, TheFarLevelIsTheSameOutlineInFewerTriangles) {
    std::vector<Vec3> line = bentLine();
    const char* kinds[] = {"tree", "hill", "station", "platform", "signal_post", "rail_line", "coach", "engine_india"};
    for (const char* kind : kinds) {
        // Only the rail line is given points to follow.
        std::vector<Vec3> pts = std::string(kind) == mesh::kRailLine ? line : std::vector<Vec3>{};
        MeshData full = buildMesh(kind, {1, 1, 1}, {Material{}}, pts),
                 far = buildMesh(kind, {1, 1, 1}, {Material{}}, pts, {}, 1);
        ASSERT_GT(far.triangles(), 0u) << kind;
        EXPECT_LT(far.triangles() * 2, full.triangles()) << kind;
        Box a = boundsOf(full), b = boundsOf(far);
        // The diagonal of the full shape's box: a diagonal of 20 lets each side move by less than
        // 2.
        float size = length(a.mx - a.mn);
        // Within a tenth of the shape's size on every side: it does not jump when the level changes.
        for (float d :
             {a.mn.x - b.mn.x, a.mn.y - b.mn.y, a.mn.z - b.mn.z, a.mx.x - b.mx.x, a.mx.y - b.mx.y, a.mx.z - b.mx.z})
            EXPECT_LT(std::fabs(d), size * 0.1f) << kind;
    }
    // A kind without a far level keeps its full shape there.
    EXPECT_EQ(buildMesh("buffer_stop", {1, 1, 1}, {Material{}}, {}, {}, 1).triangles(),
              buildMesh("buffer_stop", {1, 1, 1}, {Material{}}).triangles());
}
