// Hindi and Urdu drawn by the game's own window, renderer and UI painter, read back from the
// screen with OCR (Debian's tesseract with its hin and urd data). Each line is drawn twice: as
// the game draws it, which must read back as written, and once more with shaping and reordering
// off, which must not, so the check shows it is the shaping that makes the text legible.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/StbImage.h"

#include "backends/glfw/WindowFrontEnd.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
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

std::string binPath(const std::string& name) { return std::string(MAINLINE_BINARY_DIR) + "/" + name; }

bool haveTesseract(const char* lang) {
    std::string cmd = std::string("tesseract --list-langs 2>/dev/null | grep -qx ") + lang;
    return std::system(cmd.c_str()) == 0;
}

// Bright pixels (the white text) to black on white: tesseract reads that best.
bool writeThresholded(const std::string& png, const std::string& pgm) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!data) return false;
    std::ofstream out(pgm, std::ios::binary);
    out << "P5\n" << w << " " << h << "\n255\n";
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = data + static_cast<std::size_t>(i) * 3;
        out.put(static_cast<char>(p[0] > 150 && p[1] > 150 && p[2] > 150 ? 0 : 255));
    }
    stbi_image_free(data);
    return static_cast<bool>(out);
}

std::string ocr(const std::string& image, const char* lang) {
    std::string cmd = "tesseract '" + image + "' stdout -l " + lang + " --psm 7 2>/dev/null";
    std::string text;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (fgets(buf.data(), static_cast<int>(buf.size()), f)) text += buf.data();
        pclose(f);
    }
    // Spaces and line ends are tesseract's guess; the letters are what is checked.
    std::string letters;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\f') letters += c;
    return letters;
}

std::string withoutSpaces(std::string s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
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
    if (!window.screenshot(png) || !writeThresholded(png, pgm)) return "(no screenshot)";
    return ocr(pgm, line.lang);
}

class ShapedText : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
        for (const char* lang : {"hin", "urd"})
            if (!haveTesseract(lang)) GTEST_SKIP() << "tesseract with " << lang << " data is missing (tools/install-deps)";
    }
    void TearDown() override { unsetenv("MAINLINE_TEXT_SHAPING"); }
};

}  // namespace

TEST_F(ShapedText, HindiAndUrduReadBackAsWrittenAndNotWithoutShaping) {
    int n = 0;
    for (const Line& line : kLines) {
        std::string want = withoutSpaces(line.text), tag = std::to_string(n++);
        unsetenv("MAINLINE_TEXT_SHAPING");
        EXPECT_EQ(drawAndRead(line, tag), want) << line.lang << " drawn shaped: see " << binPath("shaped_text_" + tag + ".png");
        setenv("MAINLINE_TEXT_SHAPING", "off", 1);
        EXPECT_NE(drawAndRead(line, tag + "_unshaped"), want) << line.lang << " reads the same without shaping";
    }
}
