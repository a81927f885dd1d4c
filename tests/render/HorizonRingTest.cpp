// The far ridges: they close on themselves, rise with the land's hills, and only snowy land
// has white tops.
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/gl/HorizonRing.h"
#include "platform/render/Landform.h"

using namespace ml;
using ml::gl::HorizonRing;
using ml::gl::HorizonVertex;

namespace {

float highest(const std::vector<HorizonVertex>& v) {
    float h = 0;
    for (const HorizonVertex& p : v) h = std::max(h, p.y);
    return h;
}

bool anyWhite(const std::vector<HorizonVertex>& v) {
    return std::any_of(v.begin(), v.end(),
                       [](const HorizonVertex& p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; });
}

}  // namespace

TEST(HorizonRing, ClosesOnItselfAndRisesWithTheLand) {
    Landform plain, mountains;
    mountains.hillHeight = 320;
    mountains.snowFrom = 120;
    for (const Landform* land : {&plain, &mountains}) {
        std::vector<HorizonVertex> v = HorizonRing::build(*land);
        const std::size_t perRidge = HorizonRing::kSegments * 6;
        ASSERT_EQ(v.size(), perRidge * 2);
        for (std::size_t r = 0; r < 2; ++r) {
            // Segment i is b0 b1 t1 b0 t1 t0: the last segment's far top is the first one's near top.
            const HorizonVertex& firstTop = v[r * perRidge + 5];
            const HorizonVertex& lastTop = v[r * perRidge + perRidge - 6 + 2];
            EXPECT_NEAR(firstTop.x, lastTop.x, 1e-4f);
            EXPECT_NEAR(firstTop.z, lastTop.z, 1e-4f);
            EXPECT_FLOAT_EQ(firstTop.y, lastTop.y);
        }
        EXPECT_LE(highest(v), HorizonRing::peakHeight(*land) + 1e-6f);
    }
    EXPECT_GT(highest(HorizonRing::build(mountains)), 2 * highest(HorizonRing::build(plain)));
    EXPECT_TRUE(anyWhite(HorizonRing::build(mountains)));
    EXPECT_FALSE(anyWhite(HorizonRing::build(plain)));
}
