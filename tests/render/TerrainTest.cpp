// The land under the line: built from every shipped journey as the renderer builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "backends/gl/Terrain.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "scenes/LevelScenes.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "world/meshes/MeshKinds.h"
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

// Mountains rise steeply close to the line and carry snow on their tops, the desert is sand:
// the land's look changes, the line still runs on it.
TEST(Terrain, TheLandTakesTheLookOfItsLandscape) {
    Terrain::Input in;
    in.centre = {0, 0, 500};
    in.halfExtent = 1400;
    in.cell = 30;
    std::vector<Vec3> line;
    for (float z = 0; z <= 1000; z += 10) line.push_back({0, 0, z});
    in.lines = {line};
    auto highest = [](const Terrain& t, float from) {
        float top = -1e9f;
        for (float x = from; x < 1300; x += 25)
            for (float z = 0; z <= 1000; z += 25)
                if (auto h = t.heightAt(x, z)) top = std::max(top, *h);
        return top;
    };
    auto share = [](const Terrain& t, auto pred) {
        const auto& v = t.mesh().vertices;
        std::size_t n = 0;
        for (const auto& p : v) n += pred(p.r, p.g, p.b);
        return static_cast<float>(n) / static_cast<float>(std::max<std::size_t>(1, v.size()));
    };
    auto snowy = [](float r, float g, float b) { return r > 0.8f && g > 0.8f && b > 0.8f; };
    auto sandy = [](float r, float g, float b) { return r > 0.6f && r > g && g > b + 0.1f; };
    Terrain plain = Terrain::build(in);
    in.style.hillsFrom = 90, in.style.hillHeight = 320, in.style.snowFrom = 120, in.style.roll = 3;
    Terrain mountains = Terrain::build(in);
    in.style = {};
    in.style.grassA = {0.80f, 0.68f, 0.46f, 1}, in.style.grassB = {0.86f, 0.74f, 0.52f, 1};
    Terrain desert = Terrain::build(in);

    EXPECT_GT(highest(mountains, 300), highest(plain, 300) + 100) << "mountains tower over the plain's hills";
    EXPECT_GT(share(mountains, snowy), 0.02f) << "snow on the tops";
    EXPECT_EQ(share(plain, snowy), 0.0f);
    EXPECT_GT(share(desert, sandy), 0.5f);
    EXPECT_LT(share(plain, sandy), 0.1f);
    for (const Terrain* t : {&plain, &mountains, &desert})
        for (Vec3 p : line) {
            auto h = t->heightAt(p.x, p.z);
            ASSERT_TRUE(h);
            EXPECT_NEAR(*h, p.y - Terrain::kBedDrop, 0.05f) << "at z " << p.z;
        }
}

// A tunnel's hill wears its landscape (sand and rock in the desert, rock and snow in the
// mountains, grass in the hills) and its foot reaches on under the land around it, so that
// no edge shows where they meet.
TEST(Terrain, TunnelHillsWearTheirLandscapeAndMeetTheLand) {
    using Pred = bool (*)(float r, float g, float b);
    struct Case {
        int level;
        const char* what;
        Pred foot, top;
    } cases[] = {
        {8, "desert", [](float r, float g, float b) { return r > g && g > b + 0.05f; },
         [](float r, float g, float b) { return r > g && g > b; }},
        {3, "mountains", [](float r, float g, float b) { return g > r + 0.1f && g > b; },
         [](float r, float g, float b) { return r > 0.8f && g > 0.8f && b > 0.8f; }},
        {7, "hills", [](float r, float g, float b) { return g > r + 0.1f && g > b; },
         [](float r, float g, float b) { return !(g > r + 0.1f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        auto level = loadLevelFile(defaultLevelsDir() + "/Level" + std::to_string(c.level) + ".json", errors);
        ASSERT_TRUE(level);
        test::TestRuntime t;
        Scene& s = t.scene("Journey", [&](Scene& sc) { buildLevelScene(*level, sc); });
        Terrain land = Terrain::build(Terrain::gather({&s}));
        int pieces = 0, feet = 0, tops = 0, footUnder = 0, footChecked = 0;
        for (auto& o : s.objects()) {
            auto* mr = o->getComponent<MeshRenderer>();
            if (!mr || mr->mesh != mesh::kTunnel) continue;
            ++pieces;
            MeshData m = buildMesh(*mr);
            float highest = -1e9f;
            for (const auto& v : m.vertices) highest = std::max(highest, v.py);
            Transform& tr = o->transform();
            for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
                const auto& v = m.vertices[i];
                float low = std::min({v.py, m.vertices[i + 1].py, m.vertices[i + 2].py});
                float high = std::max({v.py, m.vertices[i + 1].py, m.vertices[i + 2].py});
                if (high < 1 && low < -2 && std::fabs(v.px) > 20) feet += c.foot(v.r, v.g, v.b) ? 1 : 0;
                if (low > highest - 0.5f) tops += c.top(v.r, v.g, v.b) ? 1 : 0;
            }
            // The skirt's lowest points lie under the land.
            for (const auto& v : m.vertices) {
                if (v.py > -7.5f) continue;
                Vec3 w = tr.position() + tr.rotation() * Vec3{v.px, v.py, v.pz};
                if (auto h = land.heightAt(w.x, w.z)) {
                    ++footChecked;
                    footUnder += *h > w.y ? 1 : 0;
                }
            }
        }
        ASSERT_GT(pieces, 0);
        EXPECT_GT(feet, 0) << "the foot does not take the land's colour";
        EXPECT_GT(tops, 0) << "the top does not take the landscape's colour";
        ASSERT_GT(footChecked, 0);
        EXPECT_GT(static_cast<double>(footUnder) / footChecked, 0.95) << "the hill's foot stands over the land";
    }
}
