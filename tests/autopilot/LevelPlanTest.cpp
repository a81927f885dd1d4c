#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "world/levels/LevelFile.h"
#include "world/levels/LevelPlan.h"

namespace ml::levels {

namespace {
int countNear(const PlanImage& img, std::uint32_t rgb, int tolerance = 12) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t p = img.pixel(x, y);
            int dr = int(p >> 24) - int(rgb >> 16), dg = int((p >> 16) & 255) - int((rgb >> 8) & 255),
                db = int((p >> 8) & 255) - int(rgb & 255);
            if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance) ++n;
        }
    return n;
}
}  // namespace

// A journey with a siding and a red signal shows both, in their legend colours, and
// the main line runs across the picture; the PNG is written.
TEST(LevelPlan, DrawsSidingsSignalsAndTheLine) {
    std::vector<std::string> errors;
    auto level = loadLevelFile(MAINLINE_SOURCE_DIR "/levels/Level3.json", errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
    PlanImage img = drawLevelPlan(*level, 1600);
    EXPECT_EQ(img.width, 1600);
    EXPECT_GE(img.height, 700);
    EXPECT_GT(countNear(img, 0xe07b1f), 200);  // sidings
    EXPECT_GT(countNear(img, 0xd7263d), 50);   // red signal lamps (and GameOver markers)
    EXPECT_GT(countNear(img, 0x8a6d4b), 200);  // tunnels
    // The main line is turned to run from left to right: dark pixels near both ends.
    auto darkIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = x0; x < x1; ++x) n += (img.pixel(x, y) >> 24) < 0x40;
        return n;
    };
    EXPECT_GT(darkIn(40, 200), 20);
    EXPECT_GT(darkIn(1000, 1200), 20);

    auto out = std::filesystem::temp_directory_path() / "plan-test.png";
    std::string error;
    ASSERT_TRUE(writePng(img, out.string(), error)) << error;
    std::FILE* f = std::fopen(out.string().c_str(), "rb");
    unsigned char sig[8] = {};
    ASSERT_TRUE(f);
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    std::filesystem::remove(out);
    EXPECT_FALSE(writePng(img, "/nonexistent-folder/x.png", error));
}

}  // namespace ml::levels
