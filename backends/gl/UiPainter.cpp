// UI geometry. Sections: shapes · text · icons · pictures · widgets · device overlays.
#include "backends/gl/UiPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "backends/gl/GlRenderer.h"
#include "backends/gl/MeshBuilder.h"
#include "platform/GameObject.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace ml::gl {

namespace {

// Tints channel by channel, alpha included, so a half-transparent tint halves the opacity of what
// it colours.
Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Scales brightness and leaves alpha alone. Factors above 1 lighten, and the cap keeps a channel
// in range: 0.95 at 1.12 would be 1.064 and becomes 1.
Color shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }
// Multiplies the alpha that is there and does not replace it: the rim colour's 0.55 at 0.5 becomes
// 0.275.
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
// The rim around dark cards and the throttle's track (canvas units).
constexpr float kOutline = 2.5f;
constexpr Color kOutlineColor{0.70f, 0.78f, 0.90f, 0.55f};
// Moves each edge out by the same amount, so the centre stays: with 2.5, a width of 100 becomes
// 105.
Rect grow(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}
// The look of a disabled control: brightness weighted by channel, squeezed between 0.1 and 0.9, at
// 60 percent opacity. Pure red has brightness 0.3 and becomes a grey of 0.34.
Color grey(Color c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l * 0.8f + 0.1f, l * 0.8f + 0.1f, l * 0.8f + 0.1f, c.a * 0.6f};
}
// The search minds upper and lower case, so iconFor and poseOf lower-case their names first.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------------------
// Shapes

void UiPainter::tri(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
    // Flat shapes take the font's solid texture coordinates, which lets them share one vertex list
    // with the glyphs. The list keeps the order of the calls, and the shapes below rely on that by
    // adding shadows and backgrounds first.
    float u = Font::solidU(), v = Font::solidV();
    vertices.push_back({a.x, a.y, u, v, ca.r, ca.g, ca.b, ca.a});
    vertices.push_back({b.x, b.y, u, v, cb.r, cb.g, cb.b, cb.a});
    vertices.push_back({c.x, c.y, u, v, cc.r, cc.g, cc.b, cc.a});
}

void UiPainter::rect(const Rect& r, Color top, Color bottom) {
    // An empty size draws nothing, so callers can pass a bar filled to 0 without a test of their
    // own.
    if (r.w <= 0 || r.h <= 0) return;
    Vec2 a{r.x, r.y}, b{r.x + r.w, r.y}, c{r.x + r.w, r.y + r.h}, d{r.x, r.y + r.h};
    tri(a, b, c, top, top, bottom);
    tri(a, c, d, top, bottom, bottom);
}

void UiPainter::roundRect(const Rect& r, float radius, Color top, Color bottom) {
    // Corners are held to half the shorter side so that they cannot overlap: a 100 by 20 box asked
    // for 18 gets 10, which makes a pill.
    radius = std::min({radius, r.w / 2, r.h / 2});
    // Zero and negative sizes also end up here, because the radius was just limited by them, and
    // rect then drops them.
    if (radius < 1.0f) return rect(r, top, bottom);
    // The colour at a height is a straight blend from top to bottom. Corner points need it because
    // they lie at many heights, not just on the two edges.
    auto colAt = [&](float y) {
        float t = r.h > 0 ? std::clamp((y - r.y) / r.h, 0.0f, 1.0f) : 0;
        return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
    };
    // Outline as a convex polygon, then a fan from the centre.
    std::vector<Vec2> pts;
    const int seg = 6;
    // The corners go top right, bottom right, bottom left, top left, in step with the angles
    // below, which start at -90 (up) and turn clockwise because y grows downwards. Another order
    // would make the outline cross itself.
    Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius}, {r.x + r.w - radius, r.y + r.h - radius}, {r.x + radius, r.y + r.h - radius}, {r.x + radius, r.y + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= seg; ++i) {
            float a = (-90 + c * 90 + 90.0f * i / seg) * kDeg2Rad;
            pts.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    Vec2 ctr = r.center();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
        // The centre takes the blended colour of its own height, so the gradient stays even from
        // the middle of the fan to its rim.
        tri(ctr, p, q, colAt(ctr.y), colAt(p.y), colAt(q.y));
    }
}

void UiPainter::circle(Vec2 c, float radius, Color col, int segments) { arc(c, 0, radius, 0, 360, col, segments); }

// Angles are in degrees, with 0 to the right and growing clockwise on screen. An inner radius of 0
// gives a pie slice; a larger one gives a band that leaves its middle unpainted.
void UiPainter::arc(Vec2 c, float r0, float r1, float a0, float a1, Color col, int segments) {
    // The segment count is meant for a full circle and a part gets its share: 24 segments over 90
    // degrees make 6. At least 3 keep a short arc from collapsing into a single straight edge.
    int n = std::max(3, static_cast<int>(segments * std::fabs(a1 - a0) / 360.0f));
    for (int i = 0; i < n; ++i) {
        float t0 = (a0 + (a1 - a0) * i / n) * kDeg2Rad, t1 = (a0 + (a1 - a0) * (i + 1) / n) * kDeg2Rad;
        Vec2 o0{c.x + std::cos(t0) * r1, c.y + std::sin(t0) * r1}, o1{c.x + std::cos(t1) * r1, c.y + std::sin(t1) * r1};
        if (r0 <= 0) {
            tri(c, o0, o1, col, col, col);
        } else {
            Vec2 i0{c.x + std::cos(t0) * r0, c.y + std::sin(t0) * r0}, i1{c.x + std::cos(t1) * r0, c.y + std::sin(t1) * r0};
            tri(i0, o0, o1, col, col, col);
            tri(i0, o1, i1, col, col, col);
        }
    }
}

void UiPainter::line(Vec2 a, Vec2 b, float width, Color col) {
    Vec2 d = b - a;
    float l = std::sqrt(d.x * d.x + d.y * d.y);
    // A line without length has no direction, and dividing by its length would fail.
    if (l < 1e-4f) return;
    // The offset at right angles to the line, half the width long. The ends are cut square at a
    // and b, so strokes that meet at an angle need some overlap.
    Vec2 n{-d.y / l * width / 2, d.x / l * width / 2};
    tri(a + n, b + n, b - n, col, col, col);
    tri(a + n, b - n, a - n, col, col, col);
}

// A fan from the first point, which fills exactly the outline when that is convex. Fewer than
// three points draw nothing.
void UiPainter::polygon(const std::vector<Vec2>& pts, Color col) {
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) tri(pts[0], pts[i], pts[i + 1], col, col, col);
}

// ---------------------------------------------------------------------------
// Text

void UiPainter::glyphQuad(const Glyph& g, float x, float y, float k, Color c, float italic) {
    // Glyph boxes are relative to the pen position on the baseline, with negative y above it. For
    // a slant of 0.2, a top edge 20 units above the baseline moves 4 to the right, and a point on
    // the baseline stays put.
    float x0 = x + g.x0 * k, x1 = x + g.x1 * k, y0 = y + g.y0 * k, y1 = y + g.y1 * k;
    float s0 = -g.y0 * k * italic, s1 = -g.y1 * k * italic;  // shear grows with height above the baseline
    vertices.push_back({x0 + s0, y0, g.u0, g.v0, c.r, c.g, c.b, c.a});
    vertices.push_back({x1 + s0, y0, g.u1, g.v0, c.r, c.g, c.b, c.a});
    vertices.push_back({x1 + s1, y1, g.u1, g.v1, c.r, c.g, c.b, c.a});
    vertices.push_back({x0 + s0, y0, g.u0, g.v0, c.r, c.g, c.b, c.a});
    vertices.push_back({x1 + s1, y1, g.u1, g.v1, c.r, c.g, c.b, c.a});
    vertices.push_back({x0 + s1, y1, g.u0, g.v1, c.r, c.g, c.b, c.a});
}

// Lays the text out to the width of the box and centres the block of lines in its height; text
// taller than the box runs over equally at the top and the bottom.
void UiPainter::text(const std::string& rich, const Rect& r, float size, Color col, TextAlign align, bool bold,
                     float zoom) {
    if (!font_ || rich.empty()) return;
    LaidText t = TextLayout::lay(*font_, rich, size, col, bold, r.w, zoom);
    float y = r.y + (r.h - t.height) / 2;
    for (const LaidLine& l : t.lines) {
        // A right-to-left paragraph starts at the right: its "left" alignment is the right edge.
        TextAlign a = align;
        if (l.rightToLeft && a != TextAlign::Center) a = a == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
        float x = a == TextAlign::Left ? r.x : a == TextAlign::Right ? r.x + r.w - l.width : r.x + (r.w - l.width) / 2;
        // The baseline lies at 80 percent of the line's height: for size 24 the line is 28.32 high
        // and the baseline about 22.7 down.
        float baseline = y + l.height * 0.80f;
        for (const LaidGlyph& it : l.glyphs) {
            const Glyph* g = font_->glyph(it.face, it.id);
            // Positions come from the layout, so leaving out a glyph does not shift the ones after
            // it.
            if (!g) continue;
            float k = it.size / Font::kBakedSize;
            float italic = it.italic ? 0.2f : 0;
            float gx = x + it.x, gy = baseline + it.dy;
            // A soft shadow keeps text readable over the 3-D view.
            glyphQuad(*g, gx + it.size * 0.04f, gy + it.size * 0.05f, k, {0, 0, 0, it.color.a * 0.35f}, italic);
            glyphQuad(*g, gx, gy, k, it.color, italic);
            // Bold is the same glyph drawn a second time, 3.5 percent of its size to the right.
            // The advances do not change, so line breaks and measured widths hold for both
            // weights.
            if (it.bold) glyphQuad(*g, gx + it.size * 0.035f, gy, k, it.color, italic);
        }
        y += l.height;
    }
}

// ---------------------------------------------------------------------------
// Icons

IconKind iconFor(const std::string& sprite) {
    // The first test that matches wins, so the order of the tests is part of the result: a name
    // can hold several of these words, and moving a test can change the picture of names that look
    // unrelated.
    std::string s = sprite;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s.empty()) return IconKind::None;
    if (has(s, "signal") || has(s, "light_red") || has(s, "light_green")) {
        if (has(s, "stop") || has(s, "red") || has(s, "danger")) return IconKind::SignalStop;
        if (has(s, "caution") || has(s, "yellow") || has(s, "amber")) return IconKind::SignalCaution;
        // A signal name with neither a stop word nor a caution word shows proceed.
        return IconKind::SignalProceed;
    }
    // Must come before the test for "star", which "stars_2" would also pass.
    if (has(s, "stars_")) return IconKind::StarsRow;
    if (has(s, "star")) return has(s, "empty") || has(s, "off") || has(s, "grey") || has(s, "gray") ? IconKind::StarEmpty : IconKind::Star;
    // A flag of another country ends the search with no icon instead of trying the words below.
    if (has(s, "flag")) return has(s, "india") ? IconKind::FlagIndia : has(s, "pakistan") ? IconKind::FlagPakistan : IconKind::None;
    if (has(s, "hand") || has(s, "pointer")) return IconKind::Hand;
    if (has(s, "retry") || has(s, "restart") || has(s, "replay")) return IconKind::Retry;
    if (has(s, "upgrade")) return IconKind::ArrowUp;
    // "unlock" contains "lock", so it is singled out and gets no icon rather than a closed
    // padlock.
    if (has(s, "lock")) return has(s, "unlock") ? IconKind::None : IconKind::Lock;
    if (has(s, "arrow") || has(s, "turn") || has(s, "next") || has(s, "prev") || has(s, "back")) {
        if (has(s, "left") || has(s, "prev") || has(s, "back")) return IconKind::ArrowLeft;
        if (has(s, "up")) return IconKind::ArrowUp;
        if (has(s, "down")) return IconKind::ArrowDown;
        // Right is what remains when no direction is named, as for "next_level".
        return IconKind::ArrowRight;
    }
    if (has(s, "train") || has(s, "engine") || has(s, "loco")) return IconKind::Train;
    if (has(s, "pause")) return IconKind::Pause;
    if (has(s, "play") || has(s, "resume") || has(s, "video")) return IconKind::Play;
    if (has(s, "home")) return IconKind::Home;
    if (has(s, "setting") || has(s, "gear")) return IconKind::Settings;
    if (has(s, "sound") || has(s, "music") || has(s, "speaker"))
        return has(s, "off") || has(s, "mute") ? IconKind::SoundOff : IconKind::SoundOn;
    if (has(s, "close") || has(s, "cross")) return IconKind::Close;
    if (has(s, "check") || has(s, "tick")) return IconKind::Check;
    if (has(s, "plus") || has(s, "accel")) return IconKind::Plus;
    if (has(s, "minus")) return IconKind::Minus;
    if (has(s, "coin") || has(s, "xp")) return IconKind::Coin;
    if (has(s, "camera")) return IconKind::Camera;
    if (has(s, "bulb") || has(s, "headlight") || has(s, "lamp")) return has(s, "off") ? IconKind::LightOff : IconKind::Light;
    if (has(s, "horn")) return IconKind::Horn;
    if (has(s, "share")) return IconKind::Share;
    if (has(s, "circle") || has(s, "dot") || has(s, "knob") || has(s, "handle")) return IconKind::Circle;
    // Tells the callers to draw something else: a card for an image, a landscape for a picture.
    return IconKind::None;
}

namespace {

// Ten points from the top, 36 degrees apart, with the odd ones pulled in to 45 percent of the
// radius. The outline is not convex, so callers fan it from the centre and do not pass it to
// polygon.
std::vector<Vec2> starPoints(Vec2 c, float r) {
    std::vector<Vec2> p;
    for (int i = 0; i < 10; ++i) {
        float a = (-90 + 36.0f * i) * kDeg2Rad;
        float rr = i % 2 ? r * 0.45f : r;
        p.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
    }
    return p;
}

}  // namespace

namespace {

// The number in a picture's name ("train_3" is 3), or 0.
int numberIn(const std::string& s) {
    int n = 0;
    // Digits are joined across the whole name, so "train_12" gives 12 and "a1b2" also gives 12.
    for (char ch : s)
        if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
    return n;
}

}  // namespace

Color enginePicturePaint(int train) {
    // Trains 1 to 3 wear the India paints, 4 to 6 the Pakistan ones, as their 3-D engines do.
    static const char* const kPaints[] = {"paint_blue", "paint_red", "paint_orange", "paint_green", "paint_teal", "paint_cream"};
    Material m;
    // Numbers past 6 start over, so train 7 is (7 - 1) % 6 = 0 and wears the first paint. Zero and
    // negative numbers count as train 1.
    m.texture = kPaints[((train > 0 ? train : 1) - 1) % 6];
    return paintColor(m);
}

// Draws the picture that the sprite's name stands for and returns false when there is none, which
// paintElement uses to fall back on a card. Measures are shares of the icon's size, so the
// drawings scale with their box.
bool UiPainter::icon(const std::string& sprite, const Rect& r0, Color tint, double time) {
    IconKind kind = iconFor(sprite);
    if (kind == IconKind::None) return false;
    // Most icons use the largest square centred in the box. The row of stars, the flags and the
    // train work from the full box instead, since they are wider than high.
    float s = std::min(r0.w, r0.h);
    Rect r{r0.center().x - s / 2, r0.center().y - s / 2, s, s};
    Vec2 c = r.center();
    Color white = mul({1, 1, 1, 1}, tint);
    auto star = [&](Vec2 ctr, float rad, Color col) {
        auto p = starPoints(ctr, rad);
        // A fan from the star's centre, from which the whole outline can be seen.
        for (int i = 0; i < 10; ++i) tri(ctr, p[i], p[(i + 1) % 10], col, col, col);
    };
    switch (kind) {
    case IconKind::SignalStop:
    case IconKind::SignalCaution:
    case IconKind::SignalProceed: {
        Rect body{c.x - s * 0.2f, r.y + s * 0.02f, s * 0.4f, s * 0.96f};
        // Signals take just the tint's alpha and not its colour, so red, amber and green keep
        // their meaning under a coloured tint.
        roundRect(body, s * 0.12f, mul({0.16f, 0.17f, 0.19f, 1}, {1, 1, 1, tint.a}), mul({0.08f, 0.08f, 0.09f, 1}, {1, 1, 1, tint.a}));
        Color lit[3] = {{1, 0.18f, 0.12f, tint.a}, {1, 0.75f, 0.1f, tint.a}, {0.2f, 1, 0.35f, tint.a}};
        int on = kind == IconKind::SignalStop ? 0 : kind == IconKind::SignalCaution ? 1 : 2;
        // "..._shape" sprites: the lit lamp is a symbol that reads without colour, a square for
        // stop, a diamond for caution, a triangle pointing up for proceed, outlined in white.
        const bool shaped = has(sprite, "shape");
        for (int i = 0; i < 3; ++i) {
            // The lamps sit at 0.2, 0.5 and 0.8 of the housing's height, red at the top.
            Vec2 at{c.x, body.y + body.h * (0.2f + 0.3f * i)};
            if (i == on && shaped) {
                float k = s * 0.105f;
                auto symbol = [&](float grow, Color col) {
                    float q = k * grow;
                    if (i == 0)
                        polygon(
                            {{at.x - q, at.y - q}, {at.x + q, at.y - q}, {at.x + q, at.y + q}, {at.x - q, at.y + q}},
                            col);
                    else if (i == 1)
                        polygon({{at.x, at.y - q * 1.3f},
                                 {at.x + q * 1.3f, at.y},
                                 {at.x, at.y + q * 1.3f},
                                 {at.x - q * 1.3f, at.y}},
                                col);
                    else
                        polygon({{at.x, at.y - q * 1.35f}, {at.x + q * 1.3f, at.y + q}, {at.x - q * 1.3f, at.y + q}},
                                col);
                };
                // The larger white copy goes first; what the coloured symbol leaves uncovered
                // becomes its outline.
                symbol(1.25f, withAlpha({1, 1, 1, 1}, tint.a));
                symbol(1.0f, lit[i]);
                // Skips the round lamp, which would otherwise cover the symbol.
                continue;
            }
            // A wide, faint disc under the lit lamp makes it seem to glow.
            if (i == on) circle(at, s * 0.17f, withAlpha(lit[i], 0.3f));
            // Unlit lamps stay visible at a quarter of their brightness, so the position of the
            // lit one can be read as well as its colour.
            circle(at, s * 0.11f, i == on ? lit[i] : Color{lit[i].r * 0.25f, lit[i].g * 0.25f, lit[i].b * 0.25f, tint.a});
        }
        return true;
    }
    case IconKind::StarsRow: {
        int n = 0;
        // The last digit in the name is the number of stars won: "stars_2" lights two and dims the
        // third. No digit lights none, and digits above 3 light the full row.
        for (char ch : sprite)
            if (ch >= '0' && ch <= '9') n = ch - '0';
        // A star's cell is a third of the width, or the height if that is less: a 120 by 30 box
        // gives cells of 30 grouped round the middle.
        float w = std::min(r0.w / 3, r0.h);
        for (int i = 0; i < 3; ++i) {
            Vec2 at{r0.center().x + (i - 1) * w, r0.center().y + (i == 1 ? -w * 0.1f : 0)};
            if (i < n) {
                star(at, w * 0.46f, mul({1.0f, 0.78f, 0.15f, 1}, tint));
                star({at.x, at.y - w * 0.03f}, w * 0.28f, mul({1.0f, 0.9f, 0.45f, 1}, tint));
            } else {
                star(at, w * 0.46f, mul({0.35f, 0.35f, 0.38f, 0.9f}, tint));
            }
        }
        return true;
    }
    case IconKind::FlagIndia:
    case IconKind::FlagPakistan: {
        // The largest 3 to 2 flag that fits: a 100 by 100 box gives 100 by about 66.7.
        float fw = std::min(r0.w, r0.h * 1.5f), fh = fw / 1.5f;
        Rect f{r0.center().x - fw / 2, r0.center().y - fh / 2, fw, fh};
        if (kind == IconKind::FlagIndia) {
            rect({f.x, f.y, f.w, f.h / 3}, mul({1.0f, 0.6f, 0.2f, 1}, tint));
            rect({f.x, f.y + f.h / 3, f.w, f.h / 3}, mul({1, 1, 1, 1}, tint));
            rect({f.x, f.y + 2 * f.h / 3, f.w, f.h / 3}, mul({0.07f, 0.53f, 0.03f, 1}, tint));
            arc(f.center(), f.h * 0.11f, f.h * 0.14f, 0, 360, mul({0.0f, 0.0f, 0.5f, 1}, tint));
            for (int i = 0; i < 12; ++i) {
                float a = i * 30.0f * kDeg2Rad;
                // The spokes reach 0.12 of the height, between the ring's inner 0.11 and outer
                // 0.14, so they join it without a gap.
                line(f.center(), f.center() + Vec2{std::cos(a), std::sin(a)} * (f.h * 0.12f), f.h * 0.015f, mul({0.0f, 0.0f, 0.5f, 1}, tint));
            }
        } else {
            Color green = mul({0.0f, 0.4f, 0.2f, 1}, tint), white = mul({1, 1, 1, 1}, tint);
            rect({f.x, f.y, f.w * 0.25f, f.h}, white);
            rect({f.x + f.w * 0.25f, f.y, f.w * 0.75f, f.h}, green);
            Vec2 m{f.x + f.w * 0.62f, f.center().y};
            circle(m, f.h * 0.3f, white);
            // The crescent is what is left of the white disc after a smaller green one, shifted up
            // and to the right, covers part of it. The green must match the field behind it, and
            // the star comes last because it lies over the green.
            circle({m.x + f.h * 0.09f, m.y - f.h * 0.06f}, f.h * 0.26f, green);
            auto p = starPoints({m.x + f.h * 0.14f, m.y - f.h * 0.1f}, f.h * 0.1f);
            for (int i = 0; i < 10; ++i) tri({m.x + f.h * 0.14f, m.y - f.h * 0.1f}, p[i], p[(i + 1) % 10], white, white, white);
        }
        return true;
    }
    case IconKind::Hand: {
        Color skin = mul({1.0f, 0.86f, 0.7f, 1}, tint), edge = mul({0.55f, 0.4f, 0.3f, 1}, tint);
        roundRect({c.x - s * 0.09f, c.y - s * 0.46f, s * 0.18f, s * 0.5f}, s * 0.09f, skin, skin);  // pointing finger
        roundRect({c.x - s * 0.26f, c.y - s * 0.06f, s * 0.56f, s * 0.46f}, s * 0.14f, skin, shade(skin, 0.9f));
        // Three short strokes mark the gaps between the folded fingers.
        line({c.x - s * 0.09f, c.y + s * 0.02f}, {c.x - s * 0.09f, c.y + s * 0.16f}, s * 0.02f, edge);
        line({c.x + s * 0.06f, c.y + s * 0.02f}, {c.x + s * 0.06f, c.y + s * 0.16f}, s * 0.02f, edge);
        line({c.x + s * 0.2f, c.y + s * 0.02f}, {c.x + s * 0.2f, c.y + s * 0.16f}, s * 0.02f, edge);
        return true;
    }
    case IconKind::Retry:
        // The ring covers 290 degrees and leaves a gap; the triangle below sits on its end at -60
        // degrees as the arrowhead.
        arc(c, s * 0.24f, s * 0.36f, -60, 230, white);
        tri({c.x + s * 0.12f, c.y - s * 0.44f}, {c.x + s * 0.42f, c.y - s * 0.28f}, {c.x + s * 0.12f, c.y - s * 0.12f}, white, white, white);
        return true;
    case IconKind::LightOff:
        // The same bulb and base as the lit lamp further down, in greys. Change the two together,
        // or the icon will jump when it switches.
        circle({c.x, c.y - s * 0.08f}, s * 0.3f, mul({0.45f, 0.45f, 0.42f, 1}, tint));
        rect({c.x - s * 0.13f, c.y + s * 0.2f, s * 0.26f, s * 0.2f}, mul({0.4f, 0.4f, 0.42f, 1}, tint));
        return true;
    case IconKind::Star:
        // The shadow uses just the tint's alpha, so it stays black under any tint.
        star({c.x + s * 0.02f, c.y + s * 0.04f}, s * 0.48f, {0, 0, 0, 0.25f * tint.a});
        star(c, s * 0.48f, mul({1.0f, 0.78f, 0.15f, 1}, tint));
        star({c.x, c.y - s * 0.03f}, s * 0.3f, mul({1.0f, 0.9f, 0.45f, 1}, tint));
        return true;
    case IconKind::StarEmpty:
        star(c, s * 0.48f, mul({0.35f, 0.35f, 0.38f, 0.9f}, tint));
        star(c, s * 0.36f, mul({0.22f, 0.22f, 0.25f, 0.9f}, tint));
        return true;
    case IconKind::Lock:
        // From 180 to 360 degrees is the upper half on screen. The two bars below are as wide as
        // the ring is thick, 0.09, and lead its ends down to the body, which is drawn after them
        // and hides where they stop.
        arc({c.x, c.y - s * 0.08f}, s * 0.17f, s * 0.26f, 180, 360, mul({0.75f, 0.75f, 0.78f, 1}, tint));
        rect({c.x - s * 0.26f, c.y - s * 0.1f, s * 0.09f, s * 0.1f}, mul({0.75f, 0.75f, 0.78f, 1}, tint));
        rect({c.x + s * 0.17f, c.y - s * 0.1f, s * 0.09f, s * 0.1f}, mul({0.75f, 0.75f, 0.78f, 1}, tint));
        roundRect({c.x - s * 0.34f, c.y - s * 0.02f, s * 0.68f, s * 0.46f}, s * 0.08f, mul({1.0f, 0.80f, 0.25f, 1}, tint), mul({0.85f, 0.55f, 0.1f, 1}, tint));
        circle({c.x, c.y + s * 0.17f}, s * 0.07f, mul({0.3f, 0.2f, 0.05f, 1}, tint));
        rect({c.x - s * 0.025f, c.y + s * 0.17f, s * 0.05f, s * 0.14f}, mul({0.3f, 0.2f, 0.05f, 1}, tint));
        return true;
    case IconKind::ArrowLeft:
    case IconKind::ArrowRight:
    case IconKind::ArrowUp:
    case IconKind::ArrowDown: {
        // Drawn pointing right, then turned.
        float ang = kind == IconKind::ArrowRight ? 0 : kind == IconKind::ArrowLeft ? 180 : kind == IconKind::ArrowUp ? 270 : 90;
        float ca = std::cos(ang * kDeg2Rad), sa = std::sin(ang * kDeg2Rad);
        // Takes a point of the right-pointing arrow in shares of the size, turns it and puts it on
        // the canvas. For up, at 270 degrees, the tip at (0.44, 0) lands at (0, -0.44), above the
        // centre.
        auto P = [&](float x, float y) { return Vec2{c.x + (x * ca - y * sa) * s, c.y + (x * sa + y * ca) * s}; };
        tri(P(0.02f, -0.38f), P(0.44f, 0), P(0.02f, 0.38f), white, white, white);
        Vec2 a = P(-0.40f, -0.14f), b = P(0.05f, -0.14f), d = P(0.05f, 0.14f), e = P(-0.40f, 0.14f);
        tri(a, b, d, white, white, white);
        tri(a, d, e, white, white, white);
        return true;
    }
    case IconKind::Train: {
        // A numbered train picture ("train_2") shows that train's paint.
        int number = numberIn(sprite);
        // A name without a number takes trainPaint_, which picture sets around its own call.
        Color body = mul(number > 0 ? enginePicturePaint(number) : trainPaint_, tint), dark = mul({0.15f, 0.15f, 0.17f, 1}, tint);
        Color glass = mul({0.65f, 0.85f, 1.0f, 1}, tint), stripe = mul({1, 0.85f, 0.3f, 1}, tint);
        // The engine is at most half as high as it is wide, so a tall box does not stretch it.
        float w = r0.w, h = std::min(r0.h, r0.w * 0.5f);
        Rect b{r0.x + w * 0.04f, r0.center().y - h * 0.42f, w * 0.92f, h * 0.62f};
        // The block at the right end stands a little higher than the hull. The hull is drawn over
        // it, which leaves the top showing as the cab.
        roundRect({b.x + b.w * 0.68f, b.y - h * 0.08f, b.w * 0.32f, b.h + h * 0.08f}, h * 0.08f, body, shade(body, 0.8f));
        roundRect(b, h * 0.06f, body, shade(body, 0.75f));
        rect({b.x, b.y + b.h * 0.55f, b.w, b.h * 0.12f}, stripe);
        rect({b.x + b.w * 0.74f, b.y + b.h * 0.06f, b.w * 0.2f, b.h * 0.32f}, glass);
        for (int i = 0; i < 4; ++i) rect({b.x + b.w * (0.06f + i * 0.15f), b.y + b.h * 0.12f, b.w * 0.1f, b.h * 0.22f}, glass);
        rect({b.x, b.y + b.h, b.w, h * 0.07f}, dark);
        for (float fx : {0.12f, 0.27f, 0.7f, 0.85f}) {
            circle({b.x + b.w * fx, b.y + b.h + h * 0.16f}, h * 0.12f, dark, 16);
            circle({b.x + b.w * fx, b.y + b.h + h * 0.16f}, h * 0.05f, mul({0.6f, 0.6f, 0.62f, 1}, tint), 10);
        }
        circle({b.x + b.w * 0.985f, b.y + b.h * 0.5f}, h * 0.05f, mul({1, 0.95f, 0.6f, 1}, tint), 10);
        return true;
    }
    case IconKind::Pause:
        roundRect({c.x - s * 0.28f, c.y - s * 0.34f, s * 0.2f, s * 0.68f}, s * 0.05f, white, white);
        roundRect({c.x + s * 0.08f, c.y - s * 0.34f, s * 0.2f, s * 0.68f}, s * 0.05f, white, white);
        return true;
    case IconKind::Play:
        tri({c.x - s * 0.24f, c.y - s * 0.36f}, {c.x + s * 0.36f, c.y}, {c.x - s * 0.24f, c.y + s * 0.36f}, white, white, white);
        return true;
    case IconKind::Home:
        tri({c.x - s * 0.44f, c.y - s * 0.02f}, {c.x, c.y - s * 0.42f}, {c.x + s * 0.44f, c.y - s * 0.02f}, white, white, white);
        rect({c.x - s * 0.3f, c.y - s * 0.05f, s * 0.6f, s * 0.42f}, white);
        rect({c.x - s * 0.08f, c.y + s * 0.12f, s * 0.16f, s * 0.25f}, mul({0.2f, 0.2f, 0.25f, 1}, tint));
        return true;
    case IconKind::Settings: {
        for (int i = 0; i < 8; ++i) {
            float a = (i * 45.0f + 22.5f) * kDeg2Rad;
            Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
            // The teeth start at 0.28, inside the outer edge of the ring at 0.33, so no gap shows
            // between them.
            Vec2 p0 = c + d * (s * 0.28f), p1 = c + d * (s * 0.45f);
            tri(p0 + n * (s * 0.09f), p1 + n * (s * 0.07f), p1 - n * (s * 0.07f), white, white, white);
            tri(p0 + n * (s * 0.09f), p1 - n * (s * 0.07f), p0 - n * (s * 0.09f), white, white, white);
        }
        // The ring is drawn as a band and its hole is not painted, so whatever lies behind the
        // icon shows through.
        arc(c, s * 0.14f, s * 0.33f, 0, 360, white);
        return true;
    }
    case IconKind::SoundOn:
    case IconKind::SoundOff:
        rect({c.x - s * 0.38f, c.y - s * 0.12f, s * 0.16f, s * 0.24f}, white);
        polygon({{c.x - s * 0.24f, c.y - s * 0.12f}, {c.x, c.y - s * 0.36f}, {c.x, c.y + s * 0.36f}, {c.x - s * 0.24f, c.y + s * 0.12f}}, white);
        if (kind == IconKind::SoundOn) {
            arc({c.x, c.y}, s * 0.16f, s * 0.22f, -50, 50, white);
            arc({c.x, c.y}, s * 0.30f, s * 0.36f, -50, 50, white);
        } else {
            line({c.x + s * 0.1f, c.y - s * 0.15f}, {c.x + s * 0.4f, c.y + s * 0.15f}, s * 0.08f, mul({1, 0.3f, 0.25f, 1}, tint));
            line({c.x + s * 0.1f, c.y + s * 0.15f}, {c.x + s * 0.4f, c.y - s * 0.15f}, s * 0.08f, mul({1, 0.3f, 0.25f, 1}, tint));
        }
        return true;
    case IconKind::Close:
        line({c.x - s * 0.3f, c.y - s * 0.3f}, {c.x + s * 0.3f, c.y + s * 0.3f}, s * 0.14f, white);
        line({c.x - s * 0.3f, c.y + s * 0.3f}, {c.x + s * 0.3f, c.y - s * 0.3f}, s * 0.14f, white);
        return true;
    case IconKind::Share: {
        // Three linked dots: one to the left, fanning out to two on the right.
        Vec2 a{c.x - s * 0.26f, c.y}, b{c.x + s * 0.24f, c.y - s * 0.28f}, d{c.x + s * 0.24f, c.y + s * 0.28f};
        line(a, b, s * 0.08f, white);
        line(a, d, s * 0.08f, white);
        // The dots come after the links and cover their square ends.
        for (Vec2 p : {a, b, d}) circle(p, s * 0.15f, white);
        return true;
    }
    case IconKind::Check:
        line({c.x - s * 0.34f, c.y}, {c.x - s * 0.08f, c.y + s * 0.26f}, s * 0.14f, white);
        // Starts a little to the left of where the first stroke ends, so that the two square ends
        // overlap at the corner of the tick.
        line({c.x - s * 0.12f, c.y + s * 0.26f}, {c.x + s * 0.36f, c.y - s * 0.28f}, s * 0.14f, white);
        return true;
    case IconKind::Plus:
        rect({c.x - s * 0.36f, c.y - s * 0.07f, s * 0.72f, s * 0.14f}, white);
        rect({c.x - s * 0.07f, c.y - s * 0.36f, s * 0.14f, s * 0.72f}, white);
        return true;
    case IconKind::Minus:
        rect({c.x - s * 0.36f, c.y - s * 0.07f, s * 0.72f, s * 0.14f}, white);
        return true;
    case IconKind::Coin:
        circle(c, s * 0.46f, mul({0.85f, 0.55f, 0.08f, 1}, tint));
        circle(c, s * 0.38f, mul({1.0f, 0.80f, 0.2f, 1}, tint));
        star(c, s * 0.24f, mul({1.0f, 0.95f, 0.6f, 1}, tint));
        return true;
    case IconKind::Camera:
        roundRect({c.x - s * 0.42f, c.y - s * 0.22f, s * 0.84f, s * 0.52f}, s * 0.08f, white, white);
        rect({c.x - s * 0.14f, c.y - s * 0.32f, s * 0.28f, s * 0.12f}, white);
        circle({c.x, c.y + s * 0.04f}, s * 0.17f, mul({0.2f, 0.22f, 0.28f, 1}, tint));
        circle({c.x, c.y + s * 0.04f}, s * 0.09f, mul({0.5f, 0.6f, 0.75f, 1}, tint));
        return true;
    case IconKind::Light:
        circle({c.x, c.y - s * 0.08f}, s * 0.3f, mul({1, 0.92f, 0.5f, 1}, tint));
        rect({c.x - s * 0.13f, c.y + s * 0.2f, s * 0.26f, s * 0.2f}, mul({0.6f, 0.6f, 0.62f, 1}, tint));
        return true;
    case IconKind::Horn:
        // A trumpet: mouthpiece, a flaring bell, and sound waves.
        rect({c.x - s * 0.46f, c.y - s * 0.07f, s * 0.16f, s * 0.14f}, white);
        polygon({{c.x - s * 0.30f, c.y - s * 0.05f}, {c.x + s * 0.05f, c.y - s * 0.14f}, {c.x + s * 0.12f, c.y - s * 0.30f},
                 {c.x + s * 0.12f, c.y + s * 0.30f}, {c.x + s * 0.05f, c.y + s * 0.14f}, {c.x - s * 0.30f, c.y + s * 0.05f}}, white);
        arc({c.x + s * 0.10f, c.y}, s * 0.20f, s * 0.26f, -40, 40, white);
        arc({c.x + s * 0.10f, c.y}, s * 0.33f, s * 0.39f, -40, 40, white);
        return true;
    case IconKind::Circle:
        // The darker disc lies under a smaller one that is moved up slightly, so more of it shows
        // below and the knob looks raised.
        circle(c, s * 0.48f, shade(tint, 0.75f));
        circle({c.x, c.y - s * 0.03f}, s * 0.42f, tint);
        return true;
    // These kinds have no drawing and leave the switch for the false at the end.
    case IconKind::Panel:
    case IconKind::None:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Pictures

void UiPainter::picture(const std::string& texture, const Rect& r, Color tint) {
    std::string s = texture;
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (iconFor(s) == IconKind::Train) {
        roundRect(r, std::min(r.w, r.h) * 0.08f, mul({0.55f, 0.75f, 0.95f, 1}, tint), mul({0.85f, 0.93f, 1.0f, 1}, tint));
        rect({r.x, r.y + r.h * 0.78f, r.w, r.h * 0.22f}, mul({0.35f, 0.55f, 0.25f, 1}, tint));
        // Each numbered train picture shows its own train's paint.
        trainPaint_ = enginePicturePaint(numberIn(s));
        // The plain name "train" carries no number, so icon takes the paint from trainPaint_. It
        // has to be set before this call; a picture name without a number gets the paint of train
        // 1.
        icon("train", {r.x + r.w * 0.05f, r.y + r.h * 0.2f, r.w * 0.9f, r.h * 0.66f}, tint, 0);
        // Puts the default paint back, so that an unnumbered train icon drawn later does not
        // inherit this picture's colour.
        trainPaint_ = {0.85f, 0.2f, 0.15f, 1};
        return;
    }
    // Anything else: a little landscape, so thumbnails read as pictures.
    roundRect(r, std::min(r.w, r.h) * 0.08f, mul({0.45f, 0.68f, 0.92f, 1}, tint), mul({0.80f, 0.90f, 0.98f, 1}, tint));
    // The hills go first and the ground after them, then the track across the ground and the sun.
    polygon({{r.x, r.y + r.h * 0.75f}, {r.x + r.w * 0.3f, r.y + r.h * 0.42f}, {r.x + r.w * 0.6f, r.y + r.h * 0.75f}}, mul({0.40f, 0.55f, 0.35f, 1}, tint));
    polygon({{r.x + r.w * 0.35f, r.y + r.h * 0.75f}, {r.x + r.w * 0.7f, r.y + r.h * 0.35f}, {r.x + r.w, r.y + r.h * 0.75f}}, mul({0.32f, 0.48f, 0.30f, 1}, tint));
    rect({r.x, r.y + r.h * 0.75f, r.w, r.h * 0.25f}, mul({0.38f, 0.60f, 0.26f, 1}, tint));
    rect({r.x, r.y + r.h * 0.86f, r.w, r.h * 0.03f}, mul({0.45f, 0.4f, 0.38f, 1}, tint));
    circle({r.x + r.w * 0.8f, r.y + r.h * 0.22f}, std::min(r.w, r.h) * 0.08f, mul({1, 0.95f, 0.7f, 1}, tint));
}

// ---------------------------------------------------------------------------
// Widgets

namespace {

// A label with text on the object itself or on one of its direct children.
bool hasCaption(const GameObject& o) {
    if (auto* l = o.getComponent<Label>(); l && l->enabled && !l->text().empty()) return true;
    for (Transform* c : o.transform().children()) {
        GameObject& g = c->gameObject();
        // The child's own flag is enough, because paint has already skipped objects that are
        // hidden through a parent.
        if (!g.activeSelf()) continue;
        if (auto* l = g.getComponent<Label>(); l && l->enabled && !l->text().empty()) return true;
    }
    return false;
}

// The part of a key's caption box that keeps clear of the pictures on the key: the icon the
// painter draws at a captioned key's left, and pictures beside the caption.
Rect captionClear(const GameObject& caption, const Rect& box) {
    const GameObject* key = caption.parent();
    auto* keyRect = key ? key->getComponent<RectTransform>() : nullptr;
    // A label whose parent is not a button keeps its whole box.
    if (!key || !key->getComponent<Button>() || !keyRect) return box;
    const Rect k = keyRect->rect();
    float left = box.x, right = box.x + box.w;
    if (auto* img = key->getComponent<Image>(); img && img->enabled) {
        IconKind kind = iconFor(img->sprite);
        // Repeats the icon's place and size from the captioned button in paintElement, plus a gap
        // of 6; the two must change together. On a 200 by 50 key the icon starts at 10 and is 30
        // wide, so the caption starts at 46. A train is left out because it is drawn over the
        // whole key.
        if (kind != IconKind::None && kind != IconKind::Train)
            left = std::max(left, k.x + k.h * 0.2f + std::min(k.h * 0.6f, k.w * 0.3f) + 6);
    }
    for (Transform* t : key->transform().children()) {
        const GameObject& g = t->gameObject();
        if (&g == &caption || !g.activeSelf()) continue;
        auto* img = g.getComponent<Image>();
        auto* gr = g.getComponent<RectTransform>();
        // A "card" is a background and an empty sprite a plain rectangle, so the caption may lie
        // over them.
        if (!img || !img->enabled || img->sprite.empty() || img->sprite == "card" || !gr) continue;
        Rect p = gr->rect();
        // The side on which a picture's middle lies decides which edge of the caption gives way.
        if (p.x + p.w / 2 < k.x + k.w / 2)
            left = std::max(left, p.x + p.w + 6);
        else
            right = std::min(right, p.x - 6);
    }
    // A box 200 wide must keep at least 80.
    if (right - left < box.w * 0.4f) return box;  // no room: better overlapping than unreadable
    return {left, box.y, right - left, box.h};
}

Rect clipFill(const Rect& r, const Image& img) {
    float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (img.fill == Image::Fill::Horizontal) return {r.x, r.y, r.w * f, r.h};
    // y grows downwards, so filling from the bottom moves the top edge: a height of 100 at 0.25
    // becomes 25, starting 75 lower. A radial image passes through whole, and its caller draws the
    // slice.
    if (img.fill == Image::Fill::Vertical) return {r.x, r.y + r.h * (1 - f), r.w, r.h * f};
    return r;
}

}  // namespace

namespace {

// The pose a UI clip gives an element and everything under it: scale about the animated
// object's centre, a vertical shift and an alpha factor. Clips play in game time.
struct UiPose {
    bool active = false;
    Vec2 centre;
    float scale = 1, shiftY = 0, alpha = 1;
};

// `calm`: the player chose calmer motion: panels fade in and out without growing or shrinking.
UiPose poseOf(GameObject& o, double time, bool calm) {
    // Climbs from the element towards the root and stops at the nearest clip it knows, so poses of
    // nested panels are not combined.
    for (GameObject* g = &o; g; g = g->parent()) {
        auto* a = g->getComponent<Animation>();
        if (!a || !a->enabled || a->current().empty()) continue;
        std::string clip = a->current();
        for (char& ch : clip) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        auto* rt = g->getComponent<RectTransform>();
        UiPose p;
        p.active = true;
        // The centre belongs to the animated object and not to the element, so a panel and its
        // children grow as one piece.
        p.centre = rt ? rt->rect().center() : Vec2{};
        // The clamps below hold the first pose before the start and the last one after the end.
        float age = static_cast<float>(time - a->startedAt());
        if (has(clip, "scalein") || has(clip, "scale_in") || has(clip, "open")) {
            // t runs from -1 to 0 in 0.3 seconds. The scale is 0 at -1, about 1.09 at -0.5 and
            // exactly 1 at 0, which is the overshoot.
            float t = std::clamp(age / 0.3f, 0.0f, 1.0f) - 1;
            if (calm)
                p.alpha = t + 1;
            else
                p.scale = 1 + t * t * (2.7f * t + 1.7f);  // eases out with a little overshoot
        } else if (has(clip, "scaleout") || has(clip, "scale_out") || has(clip, "close")) {
            float t = std::clamp(age / 0.25f, 0.0f, 1.0f);
            // Shrinks slowly at first while the fade is even: halfway, the scale is 0.75 and the
            // alpha 0.5.
            p.scale = calm ? 1 : 1 - t * t;
            p.alpha = 1 - t;
        } else if (has(clip, "rise")) {
            float t = std::clamp(age / 1.2f, 0.0f, 1.0f);
            // A negative shift moves up the screen, 80 units in 1.2 seconds or 24 when calm.
            p.shiftY = (calm ? -24 : -80) * t;
            // Grows from 0.8 to 1.2 within the first quarter of the clip and then holds.
            p.scale = calm ? 1 : 0.8f + 0.4f * std::min(1.0f, t * 4);
            // Stays at full strength for the first 60 percent and fades over the rest: at t = 0.8
            // the alpha is 0.5.
            p.alpha = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
        } else {
            // A clip with another name does not pose the interface, so the search goes on with the
            // parent.
            continue;
        }
        return p;
    }
    return {};
}

}  // namespace

// Draws the elements in the order of the draw list. Each one is painted at rest, and its vertices
// are posed afterwards, so the drawing methods need to know nothing about animation.
void UiPainter::paint(UiSystem& ui, double time) {
    for (RectTransform* rt : ui.drawList()) {
        GameObject& o = rt->gameObject();
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        UiPose pose = poseOf(o, time, ui.calmTransitions);
        // An element shrunk to a point or faded out would add vertices that nobody sees.
        if (pose.active && (pose.scale <= 0.001f || pose.alpha <= 0.001f)) continue;
        // Remembers where this element's vertices begin, so that the pose below leaves earlier
        // elements alone.
        std::size_t first = vertices.size();
        paintElement(o, *rt, time);
        // Comes before the pose is applied, so the ring moves and fades together with its key.
        if (&o == ui.focus().ring()) paintFocusRing(rt->rect(), time);
        if (pose.active)
            for (std::size_t i = first; i < vertices.size(); ++i) {
                UiVertex& v = vertices[i];
                // Scales about the animated object's centre: with the centre at 100 and a scale of
                // 0.5, a vertex at 120 moves to 110.
                v.x = pose.centre.x + (v.x - pose.centre.x) * pose.scale;
                v.y = pose.centre.y + (v.y - pose.centre.y) * pose.scale + pose.shiftY;
                v.a *= pose.alpha;
            }
    }
}

// The keyboard focus: a bright ring just outside the key over a dark edge, so that it reads on
// light and dark keys and backdrops alike; steady (nothing blinks for calm motion).
void UiPainter::paintFocusRing(const Rect& r, double) {
    const Color outer{0.02f, 0.04f, 0.08f, 0.95f};
    const Color inner{1.0f, 0.9f, 0.3f, 1.0f};
    auto frame = [&](float pad, float w, Color c) {
        const Rect o{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
        rect({o.x, o.y, o.w, w}, c, c);
        rect({o.x, o.y + o.h - w, o.w, w}, c, c);
        // The side bars stop short of the top and bottom ones; overlapping corners would show
        // darker, as the outer colour is slightly transparent.
        rect({o.x, o.y + w, w, o.h - 2 * w}, c, c);
        rect({o.x + o.w - w, o.y + w, w, o.h - 2 * w}, c, c);
    };
    // The dark band covers 13 to 9 units outside the key and the bright one 9 to 3, so they meet
    // without overlapping and leave 3 units free round the key.
    frame(13, 4, outer);
    frame(9, 6, inner);
}

// Builds one element from back to front: a slider, an image or a plain button card, then a raw
// image, the label's backing and its text. The first three exclude one another, while the others
// are added to whichever was drawn.
void UiPainter::paintElement(GameObject& o, RectTransform& rtf, double time) {
    {
        RectTransform* rt = &rtf;
        Rect r = rt->rect();
        auto* button = o.getComponent<Button>();
        auto* slider = o.getComponent<Slider>();
        // A button counts as disabled when it is not interactable or when its component is
        // switched off; for a slider just the first applies.
        bool disabled = (button && (!button->interactable || !button->enabled)) || (slider && !slider->interactable);
        bool pressed = button && button->isPressed() && !disabled;
        // Disabled goes before pressed, so a control is greyed or darkened but not both.
        auto look = [&](Color c) { return disabled ? grey(c) : pressed ? shade(c, 0.78f) : c; };
        // Takes 3 percent off each side, so the key shrinks towards its own centre.
        if (pressed) r = {r.x + r.w * 0.03f, r.y + r.h * 0.03f, r.w * 0.94f, r.h * 0.94f};

        if (slider && slider->enabled) {
            auto* img = o.getComponent<Image>();
            // An image on the same object as the slider is not drawn; it just lends its colour to
            // the fill and the knob.
            Color accent = img && img->enabled ? img->color : Color{0.25f, 0.65f, 1.0f, 1};
            float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            bool vertical = slider->direction == Slider::Direction::BottomToTop;
            float thick = (vertical ? r.w : r.h) * 0.34f;
            Rect track = vertical ? Rect{r.center().x - thick / 2, r.y, thick, r.h} : Rect{r.x, r.center().y - thick / 2, r.w, thick};
            // A light rim keeps the track in sight over a night sky.
            roundRect(grow(track, kOutline), thick / 2 + kOutline, look(kOutlineColor), look(kOutlineColor));
            roundRect(track, thick / 2, look({0.08f, 0.1f, 0.14f, 0.92f}), look({0.2f, 0.22f, 0.26f, 0.92f}));
            // A vertical slider fills from the bottom: on a track 200 high, a value of 0.25 fills
            // the lowest 50, starting 150 down.
            Rect filled = vertical ? Rect{track.x, track.y + track.h * (1 - t), track.w, track.h * t} : Rect{track.x, track.y, track.w * t, track.h};
            roundRect(filled, thick / 2, look(shade(accent, 1.15f)), look(shade(accent, 0.8f)));
            float range = slider->maxValue - slider->minValue;
            // A cap at or beyond either end of the range limits nothing worth showing. The test on
            // the range also guards the division below.
            if (range > 0 && slider->capValue > slider->minValue && slider->capValue < slider->maxValue) {
                // The cap: the track beyond it dimmed, a bright mark across it.
                float c = (slider->capValue - slider->minValue) / range;
                // With a range of 0 to 10 and a cap of 6, the last 40 percent of the track is
                // dimmed. This goes over the fill, so a fill that reaches past the cap is dimmed
                // too.
                Rect beyond = vertical ? Rect{track.x, track.y, track.w, track.h * (1 - c)} : Rect{track.x + track.w * c, track.y, track.w * (1 - c), track.h};
                roundRect(beyond, thick / 2, {0.02f, 0.03f, 0.05f, 0.72f}, {0.02f, 0.03f, 0.05f, 0.72f});
                // The mark is 0.78 of the slider's thickness against 0.34 for the track, so it
                // sticks out on both sides.
                float mw = (vertical ? r.w : r.h) * 0.78f, mh = std::max(4.0f, thick * 0.2f);
                Vec2 at = vertical ? Vec2{r.center().x, r.y + r.h * (1 - c)} : Vec2{r.x + r.w * c, r.center().y};
                Rect mark = vertical ? Rect{at.x - mw / 2, at.y - mh / 2, mw, mh} : Rect{at.x - mh / 2, at.y - mw / 2, mh, mw};
                roundRect(mark, mh / 2, look({1, 0.84f, 0.3f, 1}), look({1, 0.72f, 0.2f, 1}));
            }
            // The knob is placed along the full length of the element and drawn last, over the
            // track and the cap's mark.
            Vec2 knob = vertical ? Vec2{r.center().x, r.y + r.h * (1 - t)} : Vec2{r.x + r.w * t, r.center().y};
            float kr = (vertical ? r.w : r.h) * Slider::kKnobRadius;
            circle(knob + Vec2{0, kr * 0.08f}, kr, {0, 0, 0, 0.25f});
            circle(knob, kr, look({0.96f, 0.97f, 1.0f, 1}));
            circle(knob, kr * 0.55f, look(accent));
        } else if (auto* img = o.getComponent<Image>(); img && img->enabled) {
            Color c = look(img->color);
            // This branch is empty on purpose: it ends the chain, so a bar at zero does not fall
            // through to a card with its shadow. Images without a fill mode ignore the amount.
            if (img->fillAmount <= 0 && img->fill != Image::Fill::None) {
                // nothing filled
            } else if (img->sprite.empty() && !button) {
                if (img->fill == Image::Fill::Radial) {
                    // The slice starts at the top and grows clockwise: a quarter reaches from the
                    // top to the right.
                    float a = 360 * std::clamp(img->fillAmount, 0.0f, 1.0f);
                    arc(r.center(), 0, std::min(r.w, r.h) / 2, -90, -90 + a, c);
                } else {
                    rect(clipFill(r, *img), c);
                }
            } else if (button && hasCaption(o) && iconFor(img->sprite) != IconKind::None && iconFor(img->sprite) != IconKind::Train) {
                // A captioned button: a card, its picture small at the left so the caption stays readable.
                float rad = std::min(18.0f, std::min(r.w, r.h) * 0.22f);
                roundRect({r.x, r.y + 3, r.w, r.h}, rad, {0, 0, 0, 0.25f * c.a}, {0, 0, 0, 0.25f * c.a});
                // Near-white means the image has no colour of its own. The card is then blue,
                // because the picture on it is drawn in white and would vanish on a white card.
                bool white = img->color.r > 0.95f && img->color.g > 0.95f && img->color.b > 0.95f;
                Color card = look(white ? Color{0.22f, 0.5f, 0.9f, img->color.a} : img->color);
                roundRect(r, rad, shade(card, 1.12f), shade(card, 0.82f));
                // captionClear works out the same size to keep the caption beside the picture: on
                // a 200 by 50 button it is 30.
                float is = std::min(r.h * 0.6f, r.w * 0.3f);
                icon(img->sprite, {r.x + r.h * 0.2f, r.center().y - is / 2, is, is}, look({1, 1, 1, img->color.a}), time);
            } else if (!icon(img->sprite, r, c, time)) {
                // Buttons, panels and names without a picture: a rounded, softly lit card.
                Rect fr = clipFill(r, *img);
                // The radius comes from the whole box and not from the filled part, so corners
                // keep their shape while a bar grows. A box 40 high gets 8.8, and large ones stop
                // at 18.
                float rad = std::min(18.0f, std::min(r.w, r.h) * 0.22f);
                if (img->fill == Image::Fill::Radial) {
                    arc(r.center(), 0, std::min(r.w, r.h) / 2, -90, -90 + 360 * std::clamp(img->fillAmount, 0.0f, 1.0f), c);
                } else {
                    if (button) roundRect({fr.x, fr.y + 3, fr.w, fr.h}, rad, {0, 0, 0, 0.25f * c.a}, {0, 0, 0, 0.25f * c.a});
                    // A dark card keeps a light rim, so that it still reads against the dark.
                    if (img->sprite == "card" && c.a >= 0.5f && c.r + c.g + c.b < 1.2f) {
                        // The rim fades with its card: its own alpha of 0.55 is multiplied by the
                        // card's.
                        Color rim = withAlpha(kOutlineColor, c.a);
                        roundRect(grow(fr, kOutline), rad + kOutline, rim, rim);
                    }
                    roundRect(fr, rad, shade(c, 1.12f), shade(c, 0.82f));
                    // A white sheen over the upper part of the button that fades downwards.
                    // Buttons 12 units high or less go without it.
                    if (button && fr.h > 12) roundRect({fr.x + 3, fr.y + 2, fr.w - 6, fr.h * 0.42f}, rad * 0.8f, {1, 1, 1, 0.18f * c.a}, {1, 1, 1, 0.04f * c.a});
                }
            }
        } else if (button) {
            // A button without an enabled image still needs a visible surface, so it gets a plain
            // blue card.
            float rad = std::min(18.0f, std::min(r.w, r.h) * 0.22f);
            roundRect(r, rad, look({0.2f, 0.55f, 0.95f, 1}), look({0.1f, 0.35f, 0.75f, 1}));
        }
        if (auto* raw = o.getComponent<RawImage>(); raw && raw->enabled) picture(raw->texture, r, look(raw->color));
        if (auto* label = o.getComponent<Label>(); label && label->enabled && label->backing.a > 0) {
            float rad = std::min(18.0f, std::min(r.w, r.h) * 0.22f);
            // The rim goes under the backing and follows its alpha, so the two fade as one.
            Color rim = withAlpha(kOutlineColor, label->backing.a);
            roundRect(grow(r, kOutline), rad + kOutline, rim, rim);
            roundRect(r, rad, shade(label->backing, 1.12f), shade(label->backing, 0.82f));
        }
        if (auto* label = o.getComponent<Label>(); label && label->enabled) {
            Rect box = captionClear(o, r);
            // When captionClear has moved the left edge, leading spaces are cut, so "  Go" becomes
            // "Go". Text made up of spaces alone is left as it is.
            std::string shown = label->shownText();
            // The spaces that once made room for the picture are not needed beside it.
            if (box.x != r.x)
                shown.erase(0, shown.find_first_not_of(' ') == std::string::npos ? 0 : shown.find_first_not_of(' '));
            // The zoom is handed over separately and not multiplied into the font size, so that
            // sizes set by tags inside the text grow with it as well.
            text(shown, box, label->fontSize, disabled ? grey(label->color) : label->color, label->align, label->bold,
                 rt->zoom());
        }
    }
}

// ---------------------------------------------------------------------------
// Device overlays

void UiPainter::paintOverlay(const DeviceOverlay& ov, Vec2 canvas, double time) {
    if (ov.progress) {
        // Dims the whole canvas, which sets the box apart from the scene behind it.
        rect({0, 0, canvas.x, canvas.y}, {0, 0, 0, 0.45f});
        Rect box{canvas.x / 2 - 260, canvas.y / 2 - 90, 520, 180};
        roundRect({box.x, box.y + 6, box.w, box.h}, 20, {0, 0, 0, 0.3f}, {0, 0, 0, 0.3f});
        roundRect(box, 20, {0.98f, 0.98f, 1, 1}, {0.88f, 0.9f, 0.94f, 1});
        Vec2 spin{box.x + 70, box.y + box.h / 2};
        // One turn per second. The remainder is taken in double before narrowing to float, so the
        // spinner stays smooth when the time has grown large.
        float a = static_cast<float>(std::fmod(time * 360.0, 360.0));
        arc(spin, 22, 32, 0, 360, {0.8f, 0.84f, 0.9f, 1});
        arc(spin, 22, 32, a, a + 100, {0.2f, 0.5f, 0.95f, 1});
        text(ov.progressTitle, {box.x + 120, box.y + 30, box.w - 140, 50}, 30, {0.1f, 0.12f, 0.16f, 1}, TextAlign::Left, true);
        text(ov.progressMessage, {box.x + 120, box.y + 85, box.w - 140, 60}, 24, {0.3f, 0.33f, 0.38f, 1}, TextAlign::Left, false);
    }
    if (!ov.notice.empty() && font_) {
        std::vector<std::string> lines;
        for (std::size_t from = 0;;) {
            // Cuts the notice at its line breaks. Empty lines are kept, and text without a break
            // gives one line.
            std::size_t nl = ov.notice.find('\n', from);
            lines.push_back(ov.notice.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
        const float size = 24, lineH = 34;
        float w = 0;
        for (const auto& l : lines) w = std::max(w, TextLayout::measure(*font_, l, size).x);
        // The box is 60 wider than the widest line and the text area 40 narrower than the box,
        // which leaves 20 to spare: a line of 300 gets 320. The limit keeps 20 free at both edges
        // of the canvas.
        w = std::min(canvas.x - 40, w + 60);
        // 34 for each line plus 14 above and below: three lines make 130.
        Rect box{canvas.x / 2 - w / 2, 24, w, lineH * static_cast<float>(lines.size()) + 28};
        roundRect(box, 18, {0.55f, 0.12f, 0.1f, 0.94f}, {0.42f, 0.08f, 0.07f, 0.94f});
        // The first line is set in bold as the heading of the notice.
        for (std::size_t i = 0; i < lines.size(); ++i)
            text(lines[i], {box.x + 20, box.y + 14 + lineH * static_cast<float>(i), box.w - 40, lineH}, size,
                 {1, 1, 1, 1}, TextAlign::Center, i == 0);
    }
    if (!ov.toast.empty() && font_) {
        float w = std::min(canvas.x - 80, TextLayout::measure(*font_, ov.toast, 26).x + 60);
        // The top edge is 130 above the bottom of the canvas and the box 56 high, so 74 units stay
        // free beneath it. The radius of 28 is half the height and rounds the ends fully.
        Rect box{canvas.x / 2 - w / 2, canvas.y - 130, w, 56};
        roundRect(box, 28, {0.12f, 0.12f, 0.14f, 0.88f}, {0.06f, 0.06f, 0.07f, 0.88f});
        text(ov.toast, box, 26, {1, 1, 1, 1}, TextAlign::Center, false);
    }
}

}  // namespace ml::gl
