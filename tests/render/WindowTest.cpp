// Draws the sample level in a real window (under xvfb-run from ctest) and checks what reached
// the screen: the picture is not blank, the HUD is drawn where it is laid out, the 3-D view
// has depth and colour, the busiest frame stays within the draw-call budget.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "SampleLevel.h"
#include "backends/glfw/WindowFrontEnd.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
#include "support/StbImage.h"
#include "support/TestRuntime.h"
#include "world/meshes/MeshKinds.h"

using namespace ml;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 3]; }
    // Distinct colours (quantised) in a region.
    std::size_t colours(int x0, int y0, int x1, int y1) const {
        std::set<int> seen;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const unsigned char* p = at(x, y);
                seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        return seen.size();
    }
};

Picture load(const std::string& path) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
    if (data) {
        p.px.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
        stbi_image_free(data);
    }
    return p;
}

std::string tempPng(const char* name) { return std::string(MAINLINE_BINARY_DIR) + "/" + name; }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
        window = std::make_unique<WindowFrontEnd>(*t);
        window->fixedDt = 1.0 / 60;
        window->vsync = false;
        if (!window->open(960, 540, "render test")) GTEST_SKIP() << window->error();
    }
    test::TestRuntime t;
    std::unique_ptr<WindowFrontEnd> window;
};

}  // namespace

TEST_F(WindowTest, SampleLevelDrawsWorldAndHud) {
    sample::load(*t, {});
    int maxCalls = 0;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(window->frame());
        maxCalls = std::max(maxCalls, window->renderer().stats().drawCalls);
    }
    EXPECT_LE(maxCalls, 100);
    EXPECT_GT(window->renderer().stats().staticBatches, 0);
    std::string path = tempPng("render_test_level.png");
    ASSERT_TRUE(window->screenshot(path));
    Picture p = load(path);
    ASSERT_EQ(p.w, window->framebufferWidth());
    ASSERT_GT(p.h, 0);
    // The canvas is 720 units high, so one unit is h/720 pixels.
    float k = p.h / 720.0f;
    // Not blank and not a flat colour: many colours across the 3-D view.
    EXPECT_GT(p.colours(p.w / 4, p.h / 4, p.w * 3 / 4, p.h * 3 / 4), 60u);
    // Sky above, ground below: the top of the view is bluer than the bottom.
    const unsigned char* sky = p.at(p.w / 2, static_cast<int>(100 * k));
    const unsigned char* ground = p.at(p.w / 3, static_cast<int>(480 * k));
    EXPECT_GT(sky[2] - sky[1] / 2, ground[2] - ground[1] / 2);
    // The HUD's top bar (dark, 86 units) darkens the picture behind it.
    const unsigned char* bar = p.at(p.w / 2 + static_cast<int>(300 * k), static_cast<int>(75 * k));
    const unsigned char* under = p.at(p.w / 2 + static_cast<int>(300 * k), static_cast<int>(110 * k));
    EXPECT_LT(bar[0] + bar[1] + bar[2], under[0] + under[1] + under[2]);
    // The stars at the top left are gold.
    const unsigned char* star = p.at(static_cast<int>(52 * k), static_cast<int>(45 * k));
    EXPECT_GT(star[0], 200);
    EXPECT_GT(star[1], 150);
    EXPECT_LT(star[2], 120);
    // The speed panel's text, bottom left: white glyphs on the dark card.
    EXPECT_GT(p.colours(static_cast<int>(30 * k), static_cast<int>(640 * k), static_cast<int>(200 * k), static_cast<int>(690 * k)), 4u);
}

TEST_F(WindowTest, TheEnabledCameraWithTheHighestDepthWins) {
    // Cameras looking straight down at an empty world: the sky pass shows their background.
    t.scene("Cameras", [](Scene& s) {
        auto add = [&](const char* name, float depth, bool enabled, Color bg) {
            GameObject& o = s.create(name);
            o.transform().localRotation = Quat::euler(90, 0, 0);
            auto& c = o.addComponent<Camera>();
            c.depth = depth;
            c.enabled = enabled;
            c.background = bg;
        };
        add("Low", 0, true, {1, 0, 0, 1});
        add("High", 5, true, {0, 1, 0, 1});
        add("HigherButOff", 9, false, {0, 0, 1, 1});
    });
    ASSERT_TRUE(window->frame());
    std::string path = tempPng("render_test_cameras.png");
    ASSERT_TRUE(window->screenshot(path));
    Picture p = load(path);
    ASSERT_GT(p.w, 0);
    const unsigned char* c = p.at(p.w / 2, p.h / 2);
    EXPECT_LT(c[0], 40);
    EXPECT_GT(c[1], 120);
    EXPECT_LT(c[2], 40);
}

TEST_F(WindowTest, NoCameraStillDrawsTheUiAndClosingQuits) {
    t.scene("Empty", [](Scene&) {});
    ASSERT_TRUE(window->frame());
    t->requestQuit();
    EXPECT_FALSE(window->frame());
}

TEST_F(WindowTest, ALongShapeIsDrawnOnlyWhereItIsInView) {
    // A bar three kilometres long under a camera near one end, looking along it: its far end,
    // past the fog, and its near end, behind the camera, are left out, as for any shape larger
    // than a cell (a whole shape in one batch would be drawn whole).
    t.scene("Long", [](Scene& s) {
        GameObject& bar = s.create("Bar");
        auto& r = bar.addComponent<MeshRenderer>();
        r.mesh = std::string(mesh::kBox);
        r.size = {60, 1, 3000};
        GameObject& cam = s.create("Camera");
        cam.transform().localPosition = {0, 20, -600};
        cam.addComponent<Camera>();
    });
    const std::size_t whole = 12;  // the box's triangles
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->frame());
    const auto& stats = window->renderer().stats();
    std::size_t drawn = stats.triangles - stats.shadowTriangles - 1;  // in the view, less the sky
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, whole) << "drawn " << drawn << " of " << whole;
}

TEST_F(WindowTest, TheSunCastsShadowsUnlessTheQualityLevelTurnsThemOff) {
    // A tall box on a floor under a sun 45 degrees high, seen from straight above: the floor
    // on the box's far side from the sun is darker than the floor on its near side, by the
    // shadow; on the low level there is no shadow pass and both sides are lit alike.
    t.scene("Shadow", [](Scene& s) {
        auto box = [&](const char* name, Vec3 at, Vec3 size) {
            auto& r = s.create(name).addComponent<MeshRenderer>();
            r.gameObject().transform().localPosition = at;
            r.mesh = std::string(mesh::kBox);
            r.size = size;
            Material grey;
            grey.color = {0.35f, 0.35f, 0.35f, 1};  // short of white in the sun: a shadow shows
            r.setMaterials({grey});
        };
        box("Floor", {0, -0.1f, 0}, {80, 0.2f, 80});
        box("Tower", {0, 2, 0}, {2, 4, 2});
        GameObject& sun = s.create("Sun");
        sun.transform().localRotation = Quat::euler(45, 0, 0);  // shining towards +Z, downwards
        sun.addComponent<Light>().kind = Light::Kind::Directional;
        GameObject& cam = s.create("Camera");
        cam.transform().localPosition = {0, 30, 0};
        cam.transform().localRotation = Quat::euler(90, 0, 0);  // straight down, +Z up the screen
        cam.addComponent<Camera>();
    });
    auto floorBrightness = [&](render::QualityLevel level, float z) {
        t->quality().level = level;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(window->frame());
        std::string path = tempPng("render_test_shadow.png");
        EXPECT_TRUE(window->screenshot(path));
        Picture p = load(path);
        if (p.w == 0) return -1;
        // 30 m above the floor with a 60 degree view: half the picture's height is 30·tan 30° metres.
        float metresPerPixel = 30 * std::tan(30 * kDeg2Rad) / (p.h / 2.0f);
        int y = static_cast<int>(p.h / 2.0f - z / metresPerPixel);
        const unsigned char* c = p.at(p.w / 2, y);
        return c[0] + c[1] + c[2];
    };
    // Beyond the box (z 1 … 5 lies in its shadow) and as far on the sunny side.
    int shaded = floorBrightness(render::QualityLevel::High, 3);
    int sunny = floorBrightness(render::QualityLevel::High, -3);
    EXPECT_GT(window->renderer().stats().shadowDrawCalls, 0);
    EXPECT_LT(shaded, sunny * 0.8) << "shaded " << shaded << ", sunny " << sunny;
    int lowShaded = floorBrightness(render::QualityLevel::Low, 3);
    int lowSunny = floorBrightness(render::QualityLevel::Low, -3);
    EXPECT_EQ(window->renderer().stats().shadowDrawCalls, 0);
    EXPECT_NEAR(lowShaded, lowSunny, 6) << "no shadow on the low level";
}

TEST_F(WindowTest, StillObjectsStayInTheirBatchWhenAnotherRendererGoes) {
    // What the renderer keeps of each renderer is made again when one of them goes; the rest
    // must not take that for a change and leave their batches to be drawn one by one.
    std::vector<MeshRenderer*> boxes;
    t.scene("Boxes", [&](Scene& s) {
        for (int i = 0; i < 6; ++i) {
            auto& r = s.create("Box" + std::to_string(i)).addComponent<MeshRenderer>();
            r.gameObject().transform().localPosition = {static_cast<float>(i * 3 - 8), 0, 20};
            r.mesh = std::string(mesh::kBox);
            boxes.push_back(&r);
        }
        s.create("Camera").addComponent<Camera>();
    });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->frame());
    ASSERT_EQ(window->renderer().stats().dynamicObjects, 0);
    boxes[0]->enabled = false;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(window->frame());
        EXPECT_EQ(window->renderer().stats().dynamicObjects, 0) << "frame " << i << " after one renderer went";
    }
    EXPECT_GT(window->renderer().stats().staticBatches, 0);
}
