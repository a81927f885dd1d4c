// UI widgets (layout, hit-testing, buttons, sliders, rich text) and the clock and calendar.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollArea.h"
#include "platform/ui/Slider.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Checks the anchor rule on a 1280 by 720 parent, with y growing downwards. A size is the anchor
// span times the parent's size plus the size given; the pivot point of the box then lands on the
// anchor point plus the offset.
TEST(UiLayout, AnchoredRectsInTheParent) {
    const Rect parent{0, 0, 1280, 720};
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    };
    // The stretched row, traced: the width is 1280 * 1 - 40 = 1240, and with the pivot in the
    // middle x is 640 - 1240 / 2 = 20. In the bottom-right row the pivot is the far corner, so x
    // is 1280 - 10 - 64 = 1206.
    const Case cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30, 100, 50}},
        {"bottom-right, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {64, 64}, {1206, 646, 64, 64}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
        {"bottom strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {0, 670, 1280, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform r;
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.pos;
        r.sizeDelta = c.size;
        // The parent is passed in, so this needs neither a canvas nor a running scene.
        Rect got = r.computeIn(parent);
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.w, c.expected.w);
        EXPECT_FLOAT_EQ(got.h, c.expected.h);
    }
}

// With a notch at the left and right: a screen's backdrop still covers the whole canvas, what is
// placed on it keeps clear of the insets, and a stretched strip larger than its frame (a list
// that scrolls) keeps its size inside a frame clear of them.
TEST(UiLayout, KeysStayClearOfTheInsetsWhileBackdropsReachTheEdges) {
    test::TestRuntime t;
    RectTransform *dim = nullptr, *key = nullptr, *frame = nullptr, *strip = nullptr, *row = nullptr;
    t.scene("S", [&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& d = s.create("Dim", &canvas);
        dim = &d.addComponent<RectTransform>();
        dim->stretch();
        GameObject& k = s.create("Key", &d);
        key = &k.addComponent<RectTransform>();
        key->place({0, 1}, {10, -10}, {100, 80}, {0, 1});  // the bottom-left corner
        GameObject& f = s.create("Frame", &d);
        frame = &f.addComponent<RectTransform>();
        frame->place({0.5f, 0.5f}, {0, 0}, {400, 200});
        GameObject& st = s.create("Strip", &f);
        strip = &st.addComponent<RectTransform>();
        strip->stretch(0, 0, -600, 0);  // 1000 wide, scrolled within 400
        GameObject& r = s.create("Row", &st);
        row = &r.addComponent<RectTransform>();
        row->place({1, 0}, {0, 0}, {100, 50}, {1, 0});
    });
    t->ui().safeInsets = {60, 0, 60, 0};
    t->ui().invalidate();
    struct Case {
        const char* name;
        RectTransform* rt;
        Rect expected;
    };
    const Case cases[] = {
        {"backdrop", dim, {0, 0, 1280, 720}},
        {"key in from the notch", key, {70, 630, 100, 80}},
        {"a centred frame, where it was", frame, {440, 260, 400, 200}},
        {"the strip's far end", row, {440 + 1000 - 100, 260, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect& got = c.rt->rect();
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.w, c.expected.w);
        EXPECT_FLOAT_EQ(got.h, c.expected.h);
    }
    EXPECT_FLOAT_EQ(strip->rect().w, 1000);
}

// A grown card: it, its key and its caption are laid out as one, scaled around the card's pivot.
TEST(UiLayout, AGrownElementScalesWithAllItHoldsAroundItsPivot) {
    test::TestRuntime t;
    RectTransform *card = nullptr, *key = nullptr, *caption = nullptr;
    t.scene("S", [&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>().stretch();
        GameObject& c = s.create("Card", &canvas);
        card = &c.addComponent<RectTransform>();
        card->place({1, 0}, {-20, 20}, {200, 100}, {1, 0});  // top right, pivot there
        GameObject& k = s.create("Key", &c);
        key = &k.addComponent<RectTransform>();
        key->place({0, 0}, {10, 10}, {80, 40}, {0, 0});
        GameObject& l = s.create("Caption", &k);
        caption = &l.addComponent<RectTransform>();
        caption->stretch(4, 2, 4, 2);
    });
    card->grow = 1.5f;
    // No frame runs between the change and the reads below, so invalidate() alone has to be enough
    // for rect() and zoom() to give the new layout.
    t->ui().invalidate();
    struct Case {
        const char* name;
        RectTransform* rt;
        Rect expected;
        float zoom;
    };
    // The card's own offset of 20 is not scaled, only its size: its right edge stays at 1260, and
    // 1260 - 300 gives x = 960. What it holds scales fully: the key's offset 10 becomes 15 and its
    // width 80 becomes 120, then the caption's margins of 4 become 6, leaving 120 - 12 = 108.
    const Case cases[] = {
        {"card, its top right corner kept", card, {1280 - 20 - 300, 20, 300, 150}, 1.5f},
        {"key, offset and size grown", key, {960 + 15, 20 + 15, 120, 60}, 1.5f},
        {"caption, margins grown", caption, {975 + 6, 35 + 3, 108, 54}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect& got = c.rt->rect();
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.w, c.expected.w);
        EXPECT_FLOAT_EQ(got.h, c.expected.h);
        EXPECT_FLOAT_EQ(c.rt->zoom(), c.zoom);
    }
    // Growth must leave nothing behind: back at 1 the caption is the key's 80 less two margins of
    // 4, so 72.
    card->grow = 1;
    t->ui().invalidate();
    EXPECT_FLOAT_EQ(caption->rect().w, 72);
    EXPECT_FLOAT_EQ(caption->zoom(), 1);
}

// A canvas with two overlapping buttons and a slider beside them, and counters for what their
// callbacks report. The callbacks capture this, so an instance has to stay where it was
// constructed and must not be copied or moved.
struct UiScene {
    test::TestRuntime t;
    Button* back = nullptr;   // a large button
    Button* front = nullptr;  // a small one on top of it
    Slider* slider = nullptr;
    // Presses and releases are counted for the front button only; clicks are counted for both.
    int backClicks = 0, frontClicks = 0, presses = 0, releases = 0;
    std::vector<float> values;

    UiScene() {
        t.scene("S", [this](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            canvas.addComponent<RectTransform>().stretch();
            GameObject& b = s.create("Back", &canvas);
            b.addComponent<RectTransform>().place({0, 0}, {0, 0}, {400, 400}, {0, 0});
            b.addComponent<Image>();
            back = &b.addComponent<Button>();
            // Made after Back under the same parent, which puts it on top where they overlap, from
            // 100 to 200 on both axes.
            GameObject& f = s.create("Front", &canvas);
            f.addComponent<RectTransform>().place({0, 0}, {100, 100}, {100, 100}, {0, 0});
            f.addComponent<Image>();
            front = &f.addComponent<Button>();
            GameObject& sl = s.create("Slider", &canvas);
            sl.addComponent<RectTransform>().place({0, 0}, {600, 100}, {400, 60}, {0, 0});
            sl.addComponent<Image>();
            slider = &sl.addComponent<Slider>();
            slider->minValue = 0;
            slider->maxValue = 10;
        });
        // The pointers are set inside the scene lambda, so callbacks can be attached only once
        // scene() has run it.
        back->onClick.push_back([this] { ++backClicks; });
        front->onClick.push_back([this] { ++frontClicks; });
        front->onPress.push_back([this] { ++presses; });
        front->onRelease.push_back([this] { ++releases; });
        slider->onValueChanged.push_back([this](float v) { values.push_back(v); });
        t.frames(1);
    }
    // Only queues the event; a test must run a frame before it looks at the result. The default id
    // makes successive calls one and the same finger.
    void pointer(PointerEvent::Phase ph, Vec2 p, int id = 1) { t.runtime->input().queuePointer({id, ph, p}); }
    // Down and Up are handled in a single frame here, so a tap shorter than a frame has to count
    // as a full click.
    void tapAt(Vec2 p) {
        pointer(PointerEvent::Phase::Down, p);
        pointer(PointerEvent::Phase::Up, p);
        t.frames(1);
    }
    GameObject* hit(Vec2 p) { return t.runtime->ui().hitTest(p); }
};

TEST(UiInput, HitTestingSkipsHiddenAndFindsTheTopmost) {
    UiScene u;
    EXPECT_EQ(u.hit({150, 150}), &u.front->gameObject());  // covered: the one on top
    EXPECT_EQ(u.hit({50, 50}), &u.back->gameObject());
    EXPECT_EQ(u.hit({1000, 600}), nullptr);
    u.front->gameObject().setActive(false);
    u.t.frames(1);
    EXPECT_EQ(u.hit({150, 150}), &u.back->gameObject());  // hidden: what is beneath
    // Shown again first, so that the flag on the next line is the only thing that can take the
    // button out of the hit test.
    u.front->gameObject().setActive(true);
    u.front->gameObject().getComponent<Image>()->raycastTarget = false;
    u.t.frames(1);
    EXPECT_EQ(u.hit({150, 150}), &u.back->gameObject());
}

TEST(UiInput, ClickNeedsPressAndReleaseOverAnInteractableButton) {
    UiScene u;
    u.tapAt({150, 150});
    EXPECT_EQ(u.frontClicks, 1);
    EXPECT_EQ(u.backClicks, 0);  // covered
    EXPECT_EQ(u.presses, 1);
    EXPECT_EQ(u.releases, 1);

    // Pressed, dragged off, released elsewhere: press and release, no click.
    u.pointer(PointerEvent::Phase::Down, {150, 150});
    // A frame between Down and Up, so that the held state can be seen before the finger leaves.
    u.t.frames(1);
    EXPECT_TRUE(u.front->isPressed());
    u.pointer(PointerEvent::Phase::Move, {900, 600});
    u.pointer(PointerEvent::Phase::Up, {900, 600});
    u.t.frames(1);
    EXPECT_FALSE(u.front->isPressed());
    EXPECT_EQ(u.frontClicks, 1);
    // The release is reported although the finger lifted away from the button, so each press is
    // paired with a release and only the click is withheld.
    EXPECT_EQ(u.releases, 2);

    // Not interactable: the touch is taken but nothing happens, and it does not fall through.
    u.front->interactable = false;
    u.tapAt({150, 150});
    EXPECT_EQ(u.frontClicks, 1);
    // Still the two presses from before: one from the tap, one from the drag.
    EXPECT_EQ(u.presses, 2);
    EXPECT_EQ(u.backClicks, 0);
}

TEST(UiInput, SliderFollowsTheDragAndReportsChanges) {
    UiScene u;
    // sliderPoint turns a value into the place on screen to touch for it, so the test doesn't
    // depend on the track's insets.
    Vec2 a = UiSystem::sliderPoint(*u.slider, 2);
    Vec2 b = UiSystem::sliderPoint(*u.slider, 8);
    u.pointer(PointerEvent::Phase::Down, a);
    u.pointer(PointerEvent::Phase::Move, b);
    u.pointer(PointerEvent::Phase::Up, b);
    u.t.frames(1);
    EXPECT_NEAR(u.slider->value(), 8, 0.05);
    ASSERT_FALSE(u.values.empty());
    // The first report is for 2, so the press itself moves the value to the finger, before any
    // drag.
    EXPECT_NEAR(u.values.front(), 2, 0.05);
    EXPECT_NEAR(u.values.back(), 8, 0.05);
    u.slider->setValue(42);  // clamped to the range
    EXPECT_FLOAT_EQ(u.slider->value(), 10);
    // Counted after setValue, so whatever that call reported is already included and only the
    // silent setter is measured.
    std::size_t n = u.values.size();
    u.slider->setValueWithoutNotify(3);
    EXPECT_EQ(u.values.size(), n);
}

TEST(UiInput, SliderKnobTakesTouchesPastTheTrackEndAndKeepsTheFinger) {
    UiScene u;
    int worldTouches = 0;
    // Counts pointers handed on past the UI. It has to stay at zero throughout, since the slider
    // owns this finger even where it leaves the track.
    u.t.runtime->ui().onWorldPointer = [&](const PointerEvent&) { ++worldTouches; };
    // At 0 the knob (radius 27 on a 60-high track) is centred on the left end: its outer half
    // lies outside the slider's rectangle, which starts at x = 600.
    u.slider->setValueWithoutNotify(0);
    // The knob reaches to 600 - 27 = 573, so 578 is on it and 570 below is not.
    EXPECT_EQ(u.hit({578, 130}), &u.slider->gameObject());
    // The knob is at the other end now, yet 24 past the right end at 1000 still hits: the margin
    // doesn't depend on where the knob stands.
    EXPECT_EQ(u.hit({1024, 130}), &u.slider->gameObject());
    EXPECT_EQ(u.hit({570, 130}), nullptr);  // beyond the knob

    // A finger down on the knob's outer half drags the slider, and keeps it while it passes
    // over a button, until it lifts there.
    u.pointer(PointerEvent::Phase::Down, {580, 130});
    u.pointer(PointerEvent::Phase::Move, UiSystem::sliderPoint(*u.slider, 5));
    u.t.frames(1);
    // Down was at 580, outside the rectangle, so being held here shows that the margin starts a
    // drag and not merely a hit.
    EXPECT_TRUE(u.slider->isHeld());
    EXPECT_NEAR(u.slider->value(), 5, 0.05);
    u.pointer(PointerEvent::Phase::Move, {150, 150});
    u.pointer(PointerEvent::Phase::Up, {150, 150});
    u.t.frames(1);
    EXPECT_FALSE(u.slider->isHeld());
    EXPECT_EQ(u.slider->value(), 0);  // dragged to the far left of the track
    EXPECT_EQ(u.presses, 0);
    EXPECT_EQ(u.frontClicks, 0);
    EXPECT_EQ(worldTouches, 0);
}

// A frame of 400 units with a strip of 1200 in it, a key on the strip.
struct ScrollScene {
    test::TestRuntime t;
    ScrollArea* area = nullptr;
    RectTransform* strip = nullptr;
    Button* key = nullptr;
    int clicks = 0;
    ScrollScene() {
        t.scene("S", [this](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            canvas.addComponent<RectTransform>().stretch();
            GameObject& frame = s.create("Frame", &canvas);
            frame.addComponent<RectTransform>().place({0, 0}, {100, 100}, {400, 100}, {0, 0});
            // Fully transparent, so nothing shows, but the frame still has an Image, which carries
            // the raycastTarget flag for hit-testing.
            frame.addComponent<Image>().color = {0, 0, 0, 0};
            area = &frame.addComponent<ScrollArea>();
            GameObject& st = s.create("Strip", &frame);
            strip = &st.addComponent<RectTransform>();
            // The negative right margin makes the strip overhang the frame: 400 + 800 = 1200 wide.
            // Its left edge can therefore travel from 100 down to 100 - 800 = -700.
            strip->stretch(0, 0, -800, 0);
            GameObject& k = s.create("Key", &st);
            // On screen the key spans x from 150 to 250 and y from 110 to 190 while the strip is
            // at rest, so pointers at y = 150 and x = 200 land on it.
            k.addComponent<RectTransform>().place({0, 0}, {50, 10}, {100, 80}, {0, 0});
            k.addComponent<Image>();
            key = &k.addComponent<Button>();
            area->content = strip;
        });
        key->onClick.push_back([this] { ++clicks; });
        t.frames(1);
    }
    void pointer(PointerEvent::Phase ph, float x) { t.runtime->input().queuePointer({1, ph, {x, 150}}); }
    // A finger down at x, moved by `by` over `frames` frames, lifted.
    void swipe(float x, float by, int frames) {
        pointer(PointerEvent::Phase::Down, x);
        t.frames(1);
        // One move per frame, so the speed at the lift is about by / frames units a frame; fewer
        // frames make a harder throw.
        for (int i = 1; i <= frames; ++i) {
            pointer(PointerEvent::Phase::Move, x + by * static_cast<float>(i) / static_cast<float>(frames));
            t.frames(1);
        }
        pointer(PointerEvent::Phase::Up, x + by);
        t.frames(1);
    }
    float left() { return strip->rect().x; }
};

// In a frame grown with the text the strip still stays under the finger.
TEST(UiInput, AGrownStripFollowsTheFinger) {
    ScrollScene u;
    u.area->gameObject().getComponent<RectTransform>()->grow = 1.5f;
    u.t->ui().invalidate();
    const float before = u.left();
    u.pointer(PointerEvent::Phase::Down, 300);
    u.t.frames(1);
    for (int i = 1; i <= 10; ++i) {
        u.pointer(PointerEvent::Phase::Move, 300.0f - 10.0f * static_cast<float>(i));
        u.t.frames(1);
    }
    // The finger travels 100 on screen and the strip must too, less the slop. Adding the screen
    // distance to an offset that is then scaled by 1.5 would make the strip outrun the finger.
    EXPECT_NEAR(u.left(), before - (100 - ScrollArea::kSlop), 0.01f);
    u.t.frames(12);
    u.pointer(PointerEvent::Phase::Up, 200);
    u.t.frames(1);
}

TEST(UiInput, ADragOnAKeyInAScrollAreaMovesTheStripWithoutAClickAndFlings) {
    ScrollScene u;
    // A tap on the key, and a wobble under the slop, still click it.
    u.swipe(200, 0, 1);
    u.swipe(200, 10, 2);
    EXPECT_EQ(u.clicks, 2);
    // The wobble of 10 must not shift the strip even slightly; this also means the slop has to be
    // larger than 10.
    EXPECT_FLOAT_EQ(u.left(), 100);

    // A slow drag to the left from the key: the strip follows the finger, the key lets go.
    u.pointer(PointerEvent::Phase::Down, 200);
    u.t.frames(1);
    // The key takes the press first; the area takes the finger over only once the travel passes
    // the slop.
    EXPECT_TRUE(u.key->isPressed());
    for (int i = 1; i <= 10; ++i) {
        u.pointer(PointerEvent::Phase::Move, 200.0f - 10.0f * static_cast<float>(i));
        u.t.frames(1);
    }
    EXPECT_FALSE(u.key->isPressed());
    EXPECT_TRUE(u.area->dragging());
    EXPECT_FLOAT_EQ(u.left(), 100 - (100 - ScrollArea::kSlop));  // the travel past the slop
    u.t.frames(12);  // the finger rests, then lifts: no throw
    u.pointer(PointerEvent::Phase::Up, 100);
    u.t.frames(1);
    float rested = u.left();
    u.t.frames(30);
    EXPECT_FLOAT_EQ(u.left(), rested);
    EXPECT_EQ(u.clicks, 2);

    // A quick flick: the strip coasts on after the lift, slows and stops.
    u.swipe(300, -120, 4);
    // Read just after the lift, so everything from here on is coasting and not dragging.
    float lifted = u.left();
    u.t.frames(10);
    float coasting = u.left();
    EXPECT_LT(coasting, lifted - 20);
    u.t.seconds(3);
    float stopped = u.left();
    u.t.frames(10);
    EXPECT_FLOAT_EQ(u.left(), stopped);
    // An exact zero: the coast has to end outright, not shrink towards nothing for ever.
    EXPECT_EQ(u.area->velocity(), 0);

    // However hard it is thrown, the strip keeps covering the frame.
    for (int i = 0; i < 3; ++i) u.swipe(450, -300, 2);
    u.t.seconds(3);
    // The limit is the frame's left edge less the overhang, 1200 - 400 = 800, where the strip's
    // right end meets the frame's.
    EXPECT_FLOAT_EQ(u.left(), 100 - 800);
    for (int i = 0; i < 4; ++i) u.swipe(150, 300, 2);
    u.t.seconds(3);
    EXPECT_FLOAT_EQ(u.left(), 100);
    EXPECT_EQ(u.clicks, 2);

    // The area hidden under a dragging finger: the drag ends there, and nothing is thrown.
    u.pointer(PointerEvent::Phase::Down, 450);
    u.t.frames(1);
    u.pointer(PointerEvent::Phase::Move, 400);
    u.t.frames(1);
    // The move of 50 has to have started a drag, or hiding the area would prove nothing.
    ASSERT_TRUE(u.area->dragging());
    u.area->gameObject().setActive(false);
    // Queued after the area is hidden and before a frame runs, so the rest of the gesture arrives
    // while it is inactive.
    u.pointer(PointerEvent::Phase::Move, 300);
    u.pointer(PointerEvent::Phase::Up, 300);
    u.t.frames(1);
    EXPECT_FALSE(u.area->dragging());
    u.area->gameObject().setActive(true);
    float hidden = u.left();
    u.t.frames(30);
    EXPECT_FLOAT_EQ(u.left(), hidden);
}

TEST(RichText, TagsBecomeRuns) {
    auto runs = parseRichText("You are on 2<size=25>nd</size> rank");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "You are on 2");
    EXPECT_EQ(runs[1].text, "nd");
    EXPECT_FLOAT_EQ(runs[1].size, 25);
    EXPECT_EQ(runs[2].text, " rank");
    // A size of 0 marks a run that sets no size of its own.
    EXPECT_FLOAT_EQ(runs[2].size, 0);

    struct Case {
        const char* in;
        const char* plain;
    };
    // A tag that isn't known, or a lone angle bracket, stays as plain text, while a known tag left
    // open is still removed.
    for (Case c : {Case{"<color=#FF0000>Stop</color>", "Stop"}, Case{"<b>3</b>, <i>2</i>", "3, 2"},
                   Case{"a < b", "a < b"}, Case{"<unknown>x", "<unknown>x"}, Case{"<size=30>open", "open"},
                   Case{"", ""}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(stripRichText(c.in), c.plain);
    }
    auto red = parseRichText("<color=#FF000080>x</color>");
    ASSERT_EQ(red.size(), 1u);
    ASSERT_TRUE(red[0].color);
    // Eight hex digits carry alpha in the last two: 80 is 128 of 255. Six digits, as in the table
    // above, are accepted as well.
    EXPECT_FLOAT_EQ(red[0].color->r, 1);
    EXPECT_NEAR(red[0].color->a, 128 / 255.0f, 1e-6);
}

TEST(Calendar, TicksWeekdaysAndLeapYears) {
    struct Case {
        CivilTime date;
        std::int64_t ticks;
        const char* weekday;
    };
    // Ticks count from midnight on 1 January of year 1, a Monday, at 864000000000 a day. For 1970
    // that is 719162 days, and 719162 mod 7 = 3 steps on from Monday to Thursday.
    const Case cases[] = {
        {{1, 1, 1}, 0, "Monday"},
        {{1970, 1, 1}, 621355968000000000LL, "Thursday"},
        {{2000, 2, 29}, 630873792000000000LL, "Tuesday"},
        {{2024, 2, 29, 12, 0, 0}, 638448048000000000LL, "Thursday"},
        {{2026, 12, 21, 9, 30, 0}, 639334422000000000LL, "Monday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatIso(c.ticks));
        EXPECT_EQ(ticksFromCivil(c.date), c.ticks);
        EXPECT_STREQ(weekdayName(weekdayOfTicks(c.ticks)), c.weekday);
        CivilTime back = civilFromTicks(c.ticks);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
        EXPECT_EQ(back.hour, c.date.hour);
    }
    // Leap years: 1900 is not one, 2000 and 2024 are.
    for (auto [year, days] : {std::pair{1900, 365}, std::pair{2000, 366}, std::pair{2023, 365}, std::pair{2024, 366}})
        EXPECT_EQ((ticksFromCivil({year + 1, 1, 1}) - ticksFromCivil({year, 1, 1})) / kTicksPerDay, days) << year;
    EXPECT_FALSE(parseIsoLocal("not a date"));
}

// A sixtieth of a second is 166666.67 ticks, not a whole number. Dropping the fraction each frame
// would lose 40 ticks a second, so the clock has to carry it over for the exact comparisons here
// to hold.
TEST(Calendar, FixedClockMakesOneSecondOfSixtyFrames) {
    FixedClock clock(ticksFromCivil({2026, 1, 1}), 5 * 3600 * kTicksPerSecond);
    std::int64_t start = clock.nowLocalTicks();
    for (int i = 0; i < 60; ++i) clock.advance(1.0 / 60);
    EXPECT_EQ(clock.nowLocalTicks() - start, kTicksPerSecond);
    // Another hour of frames, 216000 of them, so that even a tiny drift per frame would add up and
    // show.
    for (int i = 0; i < 3600 * 60; ++i) clock.advance(1.0 / 60);
    EXPECT_EQ(clock.nowLocalTicks() - start, 3601 * kTicksPerSecond);
    EXPECT_EQ(clock.nowUtcTicks(), clock.nowLocalTicks() - 5 * 3600 * kTicksPerSecond);
}

}  // namespace
}  // namespace ml
