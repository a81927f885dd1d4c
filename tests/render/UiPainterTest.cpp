/*
 * Checks font loading, UTF-8 decoding, the choice of icon by sprite name, and what the UI painter
 * draws. The painter tests read no pixels: they look at the positions and colours in
 * UiPainter::vertices. Most of them build a small canvas in a TestRuntime, run one frame so that
 * it is laid out, then paint it into a fresh painter and measure the result. Changes made to a
 * component after that frame are seen by the next paint without another frame. Coordinates run
 * rightwards and down from the top left, in canvas units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "backends/gl/Font.h"
#include "backends/gl/GlRenderer.h"
#include "backends/gl/UiPainter.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "support/TestRuntime.h"

using namespace ml;
using namespace ml::gl;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The box starts inside out, so the first vertex sets all four sides. With no vertices it stays
// that way and its width is hugely negative, so a caller that may get an empty list must check for
// that first.
struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
// `from` skips vertices that were there before, which lets a test measure just what a later paint
// appended.
Bounds bounds(const std::vector<UiVertex>& v, std::size_t from = 0) {
    Bounds b;
    for (std::size_t i = from; i < v.size(); ++i)
        b = {std::min(b.minX, v[i].x), std::min(b.minY, v[i].y), std::max(b.maxX, v[i].x), std::max(b.maxY, v[i].y)};
    return b;
}

class UiPainterTest : public ::testing::Test {
protected:
    // Loads the font afresh for each test. On a machine without this font file the test is skipped
    // with the loader's message, and its body does not run.
    void SetUp() override {
        std::string err;
        if (!font.load(kFont, err)) GTEST_SKIP() << err;
    }
    Font font;
};

}  // namespace

// The error has to name both the path that was tried and the package that supplies the font, so
// that whoever reads it can act on it.
TEST(Font, MissingFileSaysHowToMendIt) {
    Font f;
    std::string err;
    EXPECT_FALSE(f.load("/nonexistent/font.ttf", err));
    EXPECT_NE(err.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_NE(err.find("fonts-dejavu-core"), std::string::npos);
}

TEST(Font, Utf8Decoding) {
    std::string s = "a\xc3\xa9\xe2\x82\xb9\xff";  // a, é, ₹, an invalid byte
    // nextCodepoint moves `i` past the bytes it used: here 1, 2, 3 and 1, which add up to the 7
    // bytes of the string. The bad byte gives U+FFFD and is stepped over, so a loop over broken
    // text still ends.
    std::size_t i = 0;
    EXPECT_EQ(nextCodepoint(s, i), 'a');
    EXPECT_EQ(nextCodepoint(s, i), 0xe9u);
    EXPECT_EQ(nextCodepoint(s, i), 0x20b9u);
    EXPECT_EQ(nextCodepoint(s, i), 0xfffdu);
    EXPECT_EQ(i, s.size());
    std::string cut = "\xe2\x82";  // a sequence cut short never reads past the end
    i = 0;
    EXPECT_EQ(nextCodepoint(cut, i), 0xfffdu);
    // How many bytes of the cut sequence are used up is left open; the index just may not pass the
    // end.
    EXPECT_LE(i, cut.size());
}

TEST(UiIcons, SpriteNamesPickTheirPictures) {
    struct Case {
        const char* sprite;
        IconKind kind;
    };
    // The table pins down the near misses: case is ignored (Signal_Red), a number may follow the
    // name (train_3), and a longer name must not be taken for the shorter one it begins with
    // (star_empty, stars_2). A known beginning is not enough either, since flag_none has no icon,
    // and neither has an empty name.
    for (Case c : {Case{"signal_stop", IconKind::SignalStop},
                   {"Signal_Red", IconKind::SignalStop},
                   {"signal_proceed", IconKind::SignalProceed},
                   {"signal_green", IconKind::SignalProceed},
                   {"star", IconKind::Star},
                   {"star_empty", IconKind::StarEmpty},
                   {"lock", IconKind::Lock},
                   {"arrow_left", IconKind::ArrowLeft},
                   {"arrow_right", IconKind::ArrowRight},
                   {"arrow_up", IconKind::ArrowUp},
                   {"train_3", IconKind::Train},
                   {"icon_pause", IconKind::Pause},
                   {"sound_off", IconKind::SoundOff},
                   {"signal_caution", IconKind::SignalCaution},
                   {"stars_2", IconKind::StarsRow},
                   {"flag_india", IconKind::FlagIndia},
                   {"flag_none", IconKind::None},
                   {"headlight_off", IconKind::LightOff},
                   {"ok", IconKind::None},
                   {"book_cover", IconKind::None},
                   {"", IconKind::None},
                   {"panel", IconKind::None},
                   {"whatever", IconKind::None}})
        EXPECT_EQ(iconFor(c.sprite), c.kind) << c.sprite;
}

TEST_F(UiPainterTest, TextWrapsInsideItsRectangleAndCentres) {
    UiPainter p(&font);
    Rect r{100, 100, 200, 300};
    // Eight words at size 28 are too wide for 200 units, so the painter has to break the line.
    p.text("one two three four five six seven eight", r, 28, {1, 1, 1, 1}, TextAlign::Center, false);
    Bounds b = bounds(p.vertices);
    EXPECT_GE(b.minX, r.x - 2);
    EXPECT_LE(b.maxX, r.x + r.w + 4);
    EXPECT_GT(b.maxY - b.minY, 28 * 2.5f);  // three lines or more
    float mid = (b.minY + b.maxY) / 2;
    // The rectangle runs from y 100 to 400, so the block of lines should be centred near 250. The
    // 20 units of slack allow for glyphs not filling their line height evenly.
    EXPECT_NEAR(mid, r.y + r.h / 2, 20);
}

TEST_F(UiPainterTest, RichTextSizeAndColourApply) {
    UiPainter small(&font), big(&font);
    small.text("88", {0, 0, 400, 200}, 20, {1, 1, 1, 1}, TextAlign::Left, false);
    big.text("<size=60>88</size>", {0, 0, 400, 200}, 20, {1, 1, 1, 1}, TextAlign::Left, false);
    Bounds bs = bounds(small.vertices), bb = bounds(big.vertices);
    // The tag's 60 replaces the base size of 20, so the digits should be about 3 times as tall.
    // The same text is used in both so that the glyph shapes cancel out.
    EXPECT_GT((bb.maxY - bb.minY) / (bs.maxY - bs.minY), 2.5f);
    UiPainter red(&font);
    red.text("<color=#ff0000>A</color>", {0, 0, 100, 100}, 30, {1, 1, 1, 1}, TextAlign::Left, false);
    bool sawRed = false;
    // The base colour is white, whose green is 1, so a vertex with full red and no green can come
    // only from the tag.
    for (auto& v : red.vertices) sawRed = sawRed || (v.r > 0.99f && v.g < 0.01f && v.a > 0.9f);
    EXPECT_TRUE(sawRed);
}

TEST_F(UiPainterTest, ButtonsShowDisabledAndFillBarsClip) {
    test::TestRuntime t;
    Image* fillImg = nullptr;
    Button* button = nullptr;
    // The button covers y 0 to 80 and the bar y 200 to 220. The checks below tell their vertices
    // apart by y alone, so keep the two well separated if the layout changes.
    t.scene("Ui", [&](Scene& s) {
        GameObject& c = s.create("Canvas");
        c.addComponent<Canvas>();
        GameObject& b = s.create("Button", &c);
        b.addComponent<RectTransform>().place({0, 0}, {0, 0}, {200, 80}, {0, 0});
        b.addComponent<Image>("button", Color{0.1f, 0.4f, 0.9f, 1});
        button = &b.addComponent<Button>();
        GameObject& bar = s.create("Bar", &c);
        bar.addComponent<RectTransform>().place({0, 0}, {0, 200}, {400, 20}, {0, 0});
        fillImg = &bar.addComponent<Image>("", Color{0, 1, 0, 1});
        fillImg->fill = Image::Fill::Horizontal;
        fillImg->fillAmount = 0.25f;
    });
    t.frames(1);
    // A new painter for each call keeps the vertices of one paint out of the next.
    auto paint = [&] {
        UiPainter p(&font);
        p.paint(t->ui(), 0);
        return p.vertices;
    };
    // Blue less red, at its greatest over the button: about 0.9 - 0.1 = 0.8 for its own colour and
    // 0 for any grey. Starting from 0 means a reddish button also reads as 0.
    auto blueness = [](const std::vector<UiVertex>& v) {
        float m = 0;
        for (auto& x : v)
            if (x.y < 100) m = std::max(m, x.b - x.r);
        return m;
    };
    auto enabled = paint();
    // No frame is run between the two paints, so the painter must read this flag itself when it
    // draws.
    button->interactable = false;
    auto disabled = paint();
    EXPECT_GT(blueness(enabled), 0.5f);
    EXPECT_LT(blueness(disabled), 0.05f);  // greyed out
    float barMax = -1;
    for (auto& v : enabled)
        if (v.y >= 200) barMax = std::max(barMax, v.x);
    EXPECT_NEAR(barMax, 100, 0.5f);  // a quarter of 400
}

TEST_F(UiPainterTest, DeviceOverlaysDraw) {
    UiPainter p(&font);
    // An overlay with nothing set must add no vertices.
    p.paintOverlay({}, {1280, 720}, 0);
    EXPECT_TRUE(p.vertices.empty());
    DeviceOverlay toast;
    toast.toast = "Saved";
    p.paintOverlay(toast, {1280, 720}, 0);
    Bounds b = bounds(p.vertices);
    EXPECT_GT(b.minY, 360);  // near the bottom
    // The painter appends, so the toast's vertices are still in the list. This count marks where
    // those of the progress dialog begin.
    std::size_t n = p.vertices.size();
    DeviceOverlay progress;
    progress.progress = true;
    progress.progressTitle = "Loading";
    p.paintOverlay(progress, {1280, 720}, 0);
    Bounds pb = bounds(p.vertices, n);
    EXPECT_LE(pb.minX, 0);  // dims the whole screen
    EXPECT_GE(pb.maxX, 1280);
}

TEST_F(UiPainterTest, UiClipsPoseTheirPanelInGameTime) {
    test::TestRuntime t;
    Animation* anim = nullptr;
    // The caption fills the box. Since the width below is taken over every vertex, a child that
    // did not shrink with its panel would show up in it.
    t.scene("Ui", [&](Scene& s) {
        GameObject& c = s.create("Canvas");
        c.addComponent<Canvas>();
        GameObject& box = s.create("settingBox", &c);
        box.addComponent<RectTransform>().place({0, 0}, {100, 100}, {400, 200}, {0, 0});
        box.addComponent<Image>("panel", Color{0.2f, 0.2f, 0.3f, 1});
        anim = &box.addComponent<Animation>();
        anim->clips = {"ScaleIn_Ani", "ScaleOut_Ani"};
        GameObject& child = s.create("Caption", &box);
        child.addComponent<RectTransform>().stretch();
        child.addComponent<Label>("Settings", 30);
    });
    t.frames(1);
    // Passes the game time to the painter, which poses the panel by it. An empty list is reported
    // as 0, because the bounds of no vertices would give a negative width.
    auto width = [&] {
        UiPainter p(&font);
        p.paint(t->ui(), t->time().time);
        Bounds b = bounds(p.vertices);
        return p.vertices.empty() ? 0.0f : b.maxX - b.minX;
    };
    EXPECT_NEAR(width(), 400, 1);  // no clip playing: as laid out
    // No frame runs between this call and the next paint, so the clip is measured at its very
    // start.
    ASSERT_TRUE(anim->play("ScaleIn_Ani"));
    EXPECT_LT(width(), 40);  // just started: tiny, children included
    t.seconds(0.15);
    // There is no upper limit here, so the clip may overshoot the laid-out width on its way. By
    // 0.45 s it has to be back at 400.
    float mid = width();
    EXPECT_GT(mid, 100);
    t.seconds(0.3);
    EXPECT_NEAR(width(), 400, 1);
    anim->play("ScaleOut_Ani");
    t.seconds(0.4);
    EXPECT_EQ(width(), 0);  // shrunk away
}

// The garage's engine picture wears the chosen train's paint, the one its 3-D engine has.
TEST_F(UiPainterTest, EnginePicturesWearTheirTrainsPaint) {
    test::TestRuntime t;
    Image* picture = nullptr;
    t.scene("Ui", [&](Scene& s) {
        GameObject& c = s.create("Canvas");
        c.addComponent<Canvas>();
        GameObject& e = s.create("Train_Engine", &c);
        e.addComponent<RectTransform>().place({0, 0}, {0, 0}, {500, 250}, {0, 0});
        // White, so that the picture's own paint reaches the vertices without a tint.
        picture = &e.addComponent<Image>("train_1", Color{1, 1, 1, 1});
    });
    t.frames(1);
    // Counts the vertices whose red, green and blue are each within 0.02 of the given paint; alpha
    // is ignored.
    auto wears = [&](Color paint) {
        UiPainter p(&font);
        p.paint(t->ui(), 0);
        int n = 0;
        for (auto& v : p.vertices)
            if (std::fabs(v.r - paint.r) < 0.02f && std::fabs(v.g - paint.g) < 0.02f &&
                std::fabs(v.b - paint.b) < 0.02f)
                ++n;
        return n;
    };
    for (int train = 1; train <= 6; ++train) {
        picture->sprite = "train_" + std::to_string(train);
        // `other` is the next train's paint, wrapping round at the end: train 1 is compared with
        // 2, and train 6 with 1.
        Color own = enginePicturePaint(train), other = enginePicturePaint(train % 6 + 1);
        EXPECT_GT(wears(own), 6) << picture->sprite;
        // This also requires neighbouring paints to differ by 0.02 or more in some channel; closer
        // ones would be counted as each other.
        EXPECT_EQ(wears(other), 0) << picture->sprite;
    }
    EXPECT_NE(enginePicturePaint(1).b, enginePicturePaint(2).b);
}

// A throttle with a cap shows a gold mark across its track at the cap, and none without one.
TEST_F(UiPainterTest, SliderCapMarkSitsAtItsValue) {
    test::TestRuntime t;
    Slider* slider = nullptr;
    t.scene("Ui", [&](Scene& s) {
        GameObject& c = s.create("Canvas");
        c.addComponent<Canvas>();
        GameObject& o = s.create("speedUpSlider", &c);
        o.addComponent<RectTransform>().place({0, 0}, {0, 0}, {72, 320}, {0, 0});
        slider = &o.addComponent<Slider>();
        slider->direction = Slider::Direction::BottomToTop;
        slider->minValue = 0, slider->maxValue = 10;
    });
    t.frames(1);
    // Finds the mark by its gold colour and returns the middle of its height. Without gold
    // vertices `lo` stays above `hi` and the result is -1, which lies outside the slider's 0 to
    // 320.
    auto markY = [&] {
        UiPainter p(&font);
        p.paint(t->ui(), 0);
        float lo = 1e9f, hi = -1e9f;
        for (auto& v : p.vertices)
            if (v.r > 0.95f && v.g > 0.7f && v.g < 0.9f && v.b < 0.35f) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
        return lo <= hi ? (lo + hi) / 2 : -1.0f;
    };
    EXPECT_EQ(markY(), -1.0f);
    slider->capValue = 3;
    // The slider fills upwards while y grows downwards: a cap of 3 out of 10 is 30% up from the
    // bottom, so 70% down from the top, at y 224.
    EXPECT_NEAR(markY(), 320 * 0.7f, 2.0f);
}

// A key's caption keeps clear of the pictures on the key: the icon drawn at a captioned key's
// left, or a picture placed beside the caption.
TEST_F(UiPainterTest, CaptionsKeepClearOfTheirKeysPictures) {
    // The icon cases end at 90 * 0.2 + 54 = 72, where 90 is the key's height. The flag begins at
    // 14 and is 48 wide, so it ends at 62.
    struct Case {
        const char* keySprite;
        const char* picture;  // a picture at the key's left, or none
        const char* caption;
        float clearOf;  // where the picture ends
    } cases[] = {
        {"share", nullptr, "Share", 90 * 0.2f + 54},
        {"sound_on", nullptr, "Sound", 90 * 0.2f + 54},
        {"", "flag_india", "   COUNTRY", 14 + 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        test::TestRuntime t;
        Label* label = nullptr;
        t.scene("Ui", [&](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& key = s.create("Key", &canvas);
            key.addComponent<RectTransform>().place({0, 0}, {0, 0}, {212, 90}, {0, 0});
            key.addComponent<Image>(c.keySprite, Color{0.2f, 0.4f, 0.8f, 1});
            key.addComponent<Button>();
            if (c.picture) {
                GameObject& pic = s.create("Picture", &key);
                pic.addComponent<RectTransform>().place({0, 0.5f}, {14, 0}, {48, 32}, {0, 0.5f});
                pic.addComponent<Image>(c.picture).raycastTarget = false;
            }
            GameObject& text = s.create("Key_Text", &key);
            // These insets are much smaller than `clearOf`, so the label's rectangle runs
            // underneath the picture. Keeping the text clear of it is left to the painter.
            text.addComponent<RectTransform>().stretch(8, 4, 8, 4);
            label = &text.addComponent<Label>(c.caption, 26);
        });
        t.frames(1);
        auto paint = [&] {
            UiPainter p(&font);
            p.paint(t->ui(), 0);
            return p.vertices;
        };
        // The caption in red, to tell its glyphs from the white icon and the blue key.
        label->color = {1, 0, 0, 1};
        std::vector<UiVertex> red;
        for (const UiVertex& v : paint())
            if (v.r > 0.99f && v.g < 0.01f && v.b < 0.01f) red.push_back(v);
        // Needed before the bounds are used: with no glyphs the inside-out box would pass both
        // checks below.
        ASSERT_FALSE(red.empty());
        Bounds glyphs = bounds(red);
        EXPECT_GE(glyphs.minX, c.clearOf) << "the caption starts inside the picture";
        EXPECT_LE(glyphs.maxX, 212 - 4) << "and stays on the key";
    }
}
