// Hindi and Urdu drawn by the game's own window, renderer and UI painter, read back from the
// screen with OCR (Debian's tesseract with its hin and urd data). Each line is drawn twice: as
// the game draws it, which must read back as written, and once more with shaping and reordering
// off, which must not, so the check shows it is the shaping that makes the text legible.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/glfw/WindowFrontEnd.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/Ocr.h"
#include "support/StbImage.h"
#include "support/TestRuntime.h"

using namespace ml;

namespace {

struct Line {
    const char* lang;
    const char* text;
    TextAlign align;
};
// Conjuncts and vowel signs that go before their consonant; Urdu joined letters, with a Latin
// word and a number inside the line that must keep their own order.
const Line kLines[] = {
    {"hin", "नई दिल्ली स्टेशन", TextAlign::Center},
    {"hin", "क्षत्रिय प्लेटफ़ॉर्म", TextAlign::Center},
    {"urd", "لاہور سے کراچی", TextAlign::Center},
};

std::string binPath(const std::string& name) {
    return std::string(MAINLINE_BINARY_DIR) + "/" + name;
}

// Draws one line of text on a dark card in a real window and returns what OCR reads from it.
std::string drawAndRead(const Line& line, const std::string& tag) {
    test::TestRuntime t;
    t.scene("Text", [&](Scene& s) {
        GameObject& c = s.create("Canvas");
        c.addComponent<Canvas>();
        GameObject& card = s.create("Card", &c);
        card.addComponent<RectTransform>().place({0, 0}, {0, 0}, {1280, 720}, {0, 0});
        card.addComponent<Image>("", Color{0.07f, 0.14f, 0.24f, 1});
        GameObject& label = s.create("Label", &card);
        label.addComponent<RectTransform>().place({0, 0}, {40, 260}, {1200, 200}, {0, 0});
        auto& l = label.addComponent<Label>(line.text, 72);
        l.align = line.align;
    });
    WindowFrontEnd window(*t);
    window.fixedDt = 1.0 / 60;
    window.vsync = false;
    if (!window.open(1280, 720, "text test")) return "(no window: " + window.error() + ")";
    for (int i = 0; i < 3; ++i)
        if (!window.frame()) return "(no frame)";
    std::string png = binPath("shaped_text_" + tag + ".png"), pgm = binPath("shaped_text_" + tag + ".pgm");
    if (!window.screenshot(png)) return "(no screenshot)";
    int w = 0, h = 0, n = 0;
    unsigned char* rgb = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!rgb) return "(unreadable screenshot)";
    // The white text (bright in all three channels) as ink.
    bool written = test::writeInk(pgm, rgb, w, 16, 16, w - 16, h - 16,
                                  [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; });
    stbi_image_free(rgb);
    return written ? test::readLine(pgm, line.lang) : "(no image)";
}

class ShapedText : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
        for (const char* lang : {"hin", "urd"})
            if (!test::haveOcr(lang))
                GTEST_SKIP() << "tesseract with " << lang << " data is missing (tools/install-deps)";
    }
    void TearDown() override { unsetenv("MAINLINE_TEXT_SHAPING"); }
};

}  // namespace

TEST_F(ShapedText, HindiAndUrduReadBackAsWrittenAndNotWithoutShaping) {
    int n = 0;
    for (const Line& line : kLines) {
        std::string want = test::withoutSpaces(line.text), tag = std::to_string(n++);
        unsetenv("MAINLINE_TEXT_SHAPING");
        EXPECT_EQ(drawAndRead(line, tag), want)
            << line.lang << " drawn shaped: see " << binPath("shaped_text_" + tag + ".png");
        setenv("MAINLINE_TEXT_SHAPING", "off", 1);
        EXPECT_NE(drawAndRead(line, tag + "_unshaped"), want) << line.lang << " reads the same without shaping";
    }
}
