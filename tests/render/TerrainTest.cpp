// The land under the line: built from every shipped journey as the renderer builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "backends/gl/Terrain.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScenes.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestRuntime.h"

using namespace ml;
using namespace ml::gl;

namespace {

// Inside one of the tunnel's pieces (a box along the line, in the piece's own frame).
bool inTunnel(Scene& s, Vec3 p) {
    for (auto& o : s.objects()) {
        auto* mr = o->getComponent<MeshRenderer>();
        if (!mr || mr->mesh != mesh::kTunnel) continue;
        Transform& t = o->transform();
        Vec3 local = t.rotation().conjugate() * (p - t.position());
        if (std::fabs(local.x) < mr->size.x / 2 && std::fabs(local.z) < mr->size.z / 2 + 0.5f) return true;
    }
    return false;
}

// Every point of every line, and the midpoints between them.
std::vector<Vec3> linePoints(Scene& s) {
    std::vector<Vec3> out;
    for (auto& o : s.objects()) {
        auto* mr = o->getComponent<MeshRenderer>();
        if (!mr || mr->mesh != mesh::kRailLine) continue;
        auto kids = o->transform().children();
        for (std::size_t i = 0; i < kids.size(); ++i) {
            out.push_back(kids[i]->position());
            if (i + 1 < kids.size()) out.push_back((kids[i]->position() + kids[i + 1]->position()) * 0.5f);
        }
    }
    return out;
}

}  // namespace

// The line never runs under the land outside a tunnel, and the land is right under it (no gap
// to see the sky through), on level and on climbing or falling stretches alike.
TEST(Terrain, EveryJourneyRunsOnTheLandOutsideItsTunnels) {
    for (int n = 0; n <= 11; ++n) {
        SCOPED_TRACE("journey " + std::to_string(n + 1));
        std::vector<std::string> errors;
        auto level = loadLevelFile(defaultLevelsDir() + "/Level" + std::to_string(n) + ".json", errors);
        ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front());
        test::TestRuntime t;
        Scene& s = t.scene("Journey", [&](Scene& sc) { buildLevelScene(*level, sc); });
        Terrain land = Terrain::build(Terrain::gather({&s}));
        ASSERT_GT(land.mesh().triangles(), 0u);
        int checked = 0, above = 0, gaps = 0;
        std::ostringstream worst;
        for (Vec3 p : linePoints(s)) {
            if (inTunnel(s, p)) continue;
            ++checked;
            auto h = land.heightAt(p.x, p.z);
            if (!h || *h > p.y - 0.1f) {
                if (++above <= 3)
                    worst << " under the land at (" << p.x << ", " << p.y << ", " << p.z << "): land "
                          << (h ? *h : -1e9f) << ";";
            } else if (*h < p.y - 1.0f) {
                if (++gaps <= 3)
                    worst << " over a gap at (" << p.x << ", " << p.y << ", " << p.z << "): land " << *h << ";";
            }
        }
        EXPECT_GT(checked, 100);
        EXPECT_EQ(above, 0) << worst.str();
        EXPECT_EQ(gaps, 0) << worst.str();
    }
}

// A line that falls into a valley between hills: the land follows it down, with the bed's banks
// meeting the land beside it.
TEST(Terrain, TheLandFollowsAFallingLine) {
    Terrain::Input in;
    in.centre = {0, 0, 500};
    in.halfExtent = 1400;
    in.cell = 30;
    std::vector<Vec3> line;
    for (float z = 0; z <= 1000; z += 10) line.push_back({0, z < 300 ? 0 : z < 700 ? -(z - 300) * 0.075f : -30, z});
    in.lines = {line};
    Terrain land = Terrain::build(in);
    for (Vec3 p : line) {
        auto h = land.heightAt(p.x, p.z);
        ASSERT_TRUE(h);
        EXPECT_NEAR(*h, p.y - Terrain::kBedDrop, 0.05f) << "at z " << p.z;
        // Beside the line, on either side, the land is near the track's height too.
        for (float side : {-40.0f, 40.0f}) {
            auto b = land.heightAt(p.x + side, p.z);
            ASSERT_TRUE(b);
            EXPECT_NEAR(*b, p.y, 6.0f) << "beside z " << p.z;
        }
    }
    EXPECT_FALSE(land.heightAt(5000, 0)) << "no land beyond the edge";
}
