// Shaped text laid out as it is drawn: direction and visual order of mixed lines, wrapping and
// measuring that agree with what the painter draws, right-to-left alignment, and Hindi and Urdu
// station names lettered on the 3-D name boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/gl/Font.h"
#include "backends/gl/MeshBuilder.h"
#include "backends/gl/TextLayout.h"
#include "backends/gl/UiPainter.h"
#include "platform/render/EngineMeshes.h"

using namespace ml;
using namespace ml::gl;

namespace {

const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        if (!font.load(kLatin, err)) GTEST_SKIP() << err;
        for (Script s : {Script::Devanagari, Script::Arabic})
            if (FILE* f = std::fopen(Font::scriptFontPath(s).c_str(), "rb"))
                std::fclose(f);
            else
                GTEST_SKIP() << Font::scriptFontPath(s) << " is missing (fonts-noto-core)";
    }
    Font font;
};

// Left ends of the glyphs of each face, in visual order.
std::vector<int> facesLeftToRight(const LaidLine& l) {
    std::vector<int> faces;
    for (const LaidGlyph& g : l.glyphs)
        if (faces.empty() || faces.back() != g.face) faces.push_back(g.face);
    return faces;
}

}  // namespace

TEST_F(TextLayoutTest, UrduReadsRightToLeftWithNumbersAndLatinWordsInTheirOwnOrder) {
    // "Lahore 12 Express se" : Urdu word, a number, a Latin word, Urdu word.
    LaidText t = TextLayout::lay(font, "لاہور 12 Express سے", 30, {}, false, 0);
    ASSERT_EQ(t.lines.size(), 1u);
    const LaidLine& l = t.lines[0];
    EXPECT_TRUE(l.rightToLeft);
    // Visually: سے (Urdu) on the left, then "12 Express" reading left to right, then لاہور at the right end.
    std::vector<int> faces = facesLeftToRight(l);
    ASSERT_GE(faces.size(), 3u);
    EXPECT_NE(faces.front(), Font::kLatinFace);
    EXPECT_NE(faces.back(), Font::kLatinFace);
    std::vector<float> latinX;
    for (const LaidGlyph& g : l.glyphs)
        if (g.face == Font::kLatinFace) latinX.push_back(g.x);
    ASSERT_GE(latinX.size(), 7u);  // "Express" (the digits and spaces may join the Urdu face)
    EXPECT_TRUE(std::is_sorted(latinX.begin(), latinX.end()));
    // "1" left of "2", in whichever face drew them.
    auto xOf = [&](std::uint32_t digit) {
        for (const LaidGlyph& g : l.glyphs)
            if (font.shape(g.face, {digit}, 0, 1, false)[0].id == g.id) return g.x;
        return -1.0f;
    };
    EXPECT_GE(xOf('1'), 0);
    EXPECT_LT(xOf('1'), xOf('2'));
    // Both left of the first Urdu word, right of the last.
    EXPECT_LT(xOf('2'), l.glyphs.back().x);
    EXPECT_GT(xOf('1'), l.glyphs.front().x);

    LaidText english = TextLayout::lay(font, "Platform 2", 30, {}, false, 0);
    EXPECT_FALSE(english.lines[0].rightToLeft);
}

TEST_F(TextLayoutTest, HindiIsShapedIntoConjunctsNotOneGlyphPerLetter) {
    // क्ष: three code points that shape into one conjunct; ि goes before its consonant.
    std::vector<std::uint32_t> cps = {0x915, 0x94d, 0x937, 0x93f};
    int face = font.faceFor(cps[0], -1);
    ASSERT_NE(face, Font::kLatinFace);
    std::vector<ShapedGlyph> shaped = font.shape(face, cps, 0, cps.size(), false);
    font.shaping = false;
    std::vector<ShapedGlyph> plain = font.shape(face, cps, 0, cps.size(), false);
    EXPECT_LT(shaped.size(), plain.size());
    ASSERT_FALSE(shaped.empty());
    EXPECT_EQ(shaped.front().cluster, 0u);  // the vowel sign's glyph is drawn first, in the conjunct's cluster
    EXPECT_NE(shaped.front().id, plain.front().id);
}

TEST_F(TextLayoutTest, MeasuredWidthIsTheDrawnWidthInEveryScriptAndWrapping) {
    for (const char* s : {"Obey the signals", "नई दिल्ली स्टेशन", "لاہور سے کراچی", "<size=40>12</size> किमी"}) {
        Vec2 m = TextLayout::measure(font, s, 28);
        UiPainter p(&font);
        p.text(s, {0, 0, 2000, 100}, 28, {1, 1, 1, 1}, TextAlign::Left, false);
        ASSERT_FALSE(p.vertices.empty()) << s;
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : p.vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        // Ink lies within the measured advance (give or take side bearings and the shadow).
        EXPECT_NEAR(hi - lo, m.x, 28 * 0.35f) << s;
    }
    // Wrapping: a long Hindi line in a narrow box breaks at spaces into lines no wider than the box.
    LaidText t = TextLayout::lay(font, "अगले सिग्नल पर धीमे चलें और प्लेटफ़ॉर्म पर रुकें", 28, {}, false, 220);
    EXPECT_GE(t.lines.size(), 2u);
    for (const LaidLine& l : t.lines) EXPECT_LE(l.width, 220.5f);
}

TEST_F(TextLayoutTest, RightToLeftParagraphsStartAtTheRightEdge) {
    Rect box{100, 0, 600, 60};
    auto inkSpan = [&](const char* s, TextAlign a) {
        UiPainter p(&font);
        p.text(s, box, 28, {1, 1, 1, 1}, a, false);
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : p.vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        return std::pair{lo, hi};
    };
    auto [urLo, urHi] = inkSpan("لاہور سے کراچی", TextAlign::Left);
    EXPECT_GT(urHi, box.x + box.w - 12);
    EXPECT_GT(urLo, box.x + 200);
    auto [enLo, enHi] = inkSpan("Lahore", TextAlign::Left);
    EXPECT_LT(enLo, box.x + 12);
    auto [cLo, cHi] = inkSpan("لاہور", TextAlign::Center);
    EXPECT_NEAR((cLo + cHi) / 2, box.x + box.w / 2, 8);
}

TEST_F(TextLayoutTest, ColourTagsApplyInsideHindi) {
    LaidText t = TextLayout::lay(font, "गति <color=#ff0000>धीमी</color>", 28, {1, 1, 1, 1}, false, 0);
    bool red = false, white = false;
    for (const LaidGlyph& g : t.lines[0].glyphs) {
        red = red || (g.color.r > 0.99f && g.color.g < 0.01f);
        white = white || (g.color.g > 0.99f);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(white);
}

TEST_F(TextLayoutTest, NameBoardsLetterHindiAndUrduNamesAndKeepCapitalsInStrokes) {
    setLetteringFont(&font);
    auto board = [](const std::string& name) {
        Material m;
        m.texture = name;
        return buildMesh(std::string(mesh::kNameBoard), {4, 2.2f, 1}, {m});
    };
    std::size_t bare = board("").triangles();
    EXPECT_GT(board("PANJAB").triangles(), bare);
    for (const char* name : {"नई दिल्ली", "لاہور"}) {
        MeshData b = board(name);
        EXPECT_GT(b.triangles(), bare + 100) << name;
        // The lettering stays on the board's face: within its width and the board's 1.3 m.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : b.vertices) lo = std::min(lo, v.py), hi = std::max(hi, v.py);
        EXPECT_LE(hi, 2.2f + 1.3f + 0.07f) << name;
    }
    EXPECT_FALSE(letteringIncomplete());
    setLetteringFont(nullptr);
    EXPECT_EQ(board("नई दिल्ली").triangles(), bare);  // no font: a blank board, not a crash
}
