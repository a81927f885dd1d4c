// The renderer's own mesh kinds (platform/render/EngineMeshes.h) and the dispatch through
// the kind registry. Sections: track · name board · lamp · figure · registration and dispatch.
#include "backends/gl/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/gl/Font.h"
#include "backends/gl/TextLayout.h"
#include "platform/render/EngineMeshes.h"
#include "platform/render/MeshKindRegistry.h"

namespace ml::gl {

using namespace ml::render;

namespace {

// ---------------------------------------------------------------------------
// Track

// `skipHead` / `skipTail` waypoints at either end only shape the joins (a stretch of a longer line).
void railLine(Builder& b, Vec3 s, const std::vector<Material>& m, const std::vector<Vec3>& pts, bool far,
              float phase = 0, std::size_t skipHead = 0, std::size_t skipTail = 0) {
    // Builds ballast, rails and sleepers along a polyline, one segment at a time. One point has no
    // direction, and segSide(n - 2) below would wrap round, so a line with fewer than two points
    // gives an empty shape.
    if (pts.size() < 2) return;
    // s.x is a factor on the 1.676 m gauge, so the default size of 1 gives the normal track. Zero
    // or a negative value counts as 1.
    float g = 1.676f * (s.x > 0 ? s.x : 1);
    Color ballast = matColor(m, 0, {0.48f, 0.44f, 0.40f, 1});
    const Color rail{0.62f, 0.62f, 0.66f, 1}, railSide{0.36f, 0.30f, 0.26f, 1}, sleeper{0.58f, 0.56f, 0.52f, 1};
    std::size_t n = pts.size();
    std::vector<Vec3> side(n);
    // Horizontal unit vector across segment i; a segment along +z gives +x. Dropping y keeps the
    // track level from side to side on a gradient.
    auto segSide = [&](std::size_t i) {
        Vec3 d = pts[i + 1] - pts[i];
        d.y = 0;
        d = normalize(d);
        return Vec3{d.z, 0, -d.x};
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 a = i > 0 ? segSide(i - 1) : segSide(0);
        Vec3 c = i + 1 < n ? segSide(i) : segSide(n - 2);
        // The cross direction at a waypoint is the average of its two neighbours, so both segments
        // end on the same line and the bend has no gap or overlap. The end points use the one
        // segment they have.
        Vec3 sd = normalize(a + c);
        // When the line turns straight back, the two sides cancel and leave no usable direction;
        // the following segment's side is taken instead.
        if (length(sd) < 0.5f) sd = c;
        // The averaged side must be longer than 1 to hold the width: in a 90 degree bend the dot
        // product is 0.707, so the side grows to 1.414. The floor of 0.5 limits this to twice the
        // width, reached at 120 degrees, so that sharper bends do not shoot out long spikes.
        float k = std::max(0.5f, dot(sd, c));  // keep the width through bends
        side[i] = sd / k;
    }
    // Point on the cross-section at waypoint i: `off` metres to the side and y above the line. The
    // ballast and rail quads go through it, so neighbouring segments share their corners exactly.
    auto at = [&](std::size_t i, float off, float y) { return pts[i] + side[i] * off + Vec3{0, y, 0}; };
    float topW = g / 2 + 0.9f, botW = g / 2 + 1.9f;
    // Distance from the start of the next segment to its first sleeper. It starts at the caller's
    // phase so that a stretch of a longer line continues the spacing of the stretch before it.
    float carry = phase;
    // Skipped waypoints have already shaped side[] above, so the stretch meets its neighbours with
    // the same mitre although nothing is drawn for them. The test adds rather than subtracts
    // because the counts are unsigned and n - 1 - skipTail could wrap.
    for (std::size_t i = skipHead; i + 1 + skipTail < n; ++i) {
        // Repeated waypoints are passed over: the division by len further down would otherwise be
        // by zero. The carried distance stays as it was.
        if (distance(pts[i], pts[i + 1]) < 1e-4f) continue;
        // Ballast bed.
        b.quad(at(i, -topW, 0.25f), at(i + 1, -topW, 0.25f), at(i + 1, topW, 0.25f), at(i, topW, 0.25f), ballast);
        if (far) {
            // Far off: the bed's slopes and the rail tops; sleepers and rail sides are below a pixel.
            b.quad(at(i, -botW, -0.1f), at(i + 1, -botW, -0.1f), at(i + 1, -topW, 0.25f), at(i, -topW, 0.25f),
                   shade(ballast, 0.85f));
            b.quad(at(i, topW, 0.25f), at(i + 1, topW, 0.25f), at(i + 1, botW, -0.1f), at(i, botW, -0.1f),
                   shade(ballast, 0.85f));
            for (float c : {-g / 2, g / 2})
                b.quad(at(i, c - 0.05f, 0.52f), at(i + 1, c - 0.05f, 0.52f), at(i + 1, c + 0.05f, 0.52f),
                       at(i, c + 0.05f, 0.52f), rail);
            // The far level leaves before the sleepers, so phase and carry have no effect on it.
            continue;
        }
        b.quad(at(i, -botW, -0.1f), at(i + 1, -botW, -0.1f), at(i + 1, -topW, 0.25f), at(i, -topW, 0.25f),
               shade(ballast, 0.85f));
        b.quad(at(i, topW, 0.25f), at(i + 1, topW, 0.25f), at(i + 1, botW, -0.1f), at(i, botW, -0.1f),
               shade(ballast, 0.85f));
        // Rails: top and both sides.
        for (float c : {-g / 2, g / 2}) {
            float r0 = c - 0.04f, r1 = c + 0.04f;
            b.quad(at(i, r0, 0.52f), at(i + 1, r0, 0.52f), at(i + 1, r1, 0.52f), at(i, r1, 0.52f), rail);
            b.quad(at(i, r0, 0.37f), at(i + 1, r0, 0.37f), at(i + 1, r0, 0.52f), at(i, r0, 0.52f), railSide);
            b.quad(at(i, r1, 0.52f), at(i + 1, r1, 0.52f), at(i + 1, r1, 0.37f), at(i, r1, 0.37f), railSide);
        }
        // Sleepers every 0.9 m of the line.
        Vec3 d = pts[i + 1] - pts[i];
        float len = length(d);
        Vec3 f = d / len;
        // Sleepers use the segment's own side, not the mitred one, so they stay square to the
        // rails and keep their length near a bend.
        Vec3 sd = segSide(i);
        const float step = 0.9f;
        // Steps along the real length, slope included. With carry 0 and a length of 2, sleepers
        // lie at 0, 0.9 and 1.8.
        for (float t = carry; t < len; t += step) {
            Vec3 c = pts[i] + f * t;
            float hw = g / 2 + 0.45f, hd = 0.13f;
            Vec3 a0 = c - sd * hw - f * hd, a1 = c + sd * hw - f * hd, a2 = c + sd * hw + f * hd, a3 = c - sd * hw + f * hd;
            Vec3 up{0, 0.37f, 0}, lo{0, 0.25f, 0};
            // The top at 0.37 is where the rail sides begin, and the foot at 0.25 is the ballast
            // surface. The ends of the sleeper are not drawn.
            b.quad(a0 + up, a3 + up, a2 + up, a1 + up, sleeper);
            b.quad(a0 + lo, a0 + up, a1 + up, a1 + lo, shade(sleeper, 0.8f));
            b.quad(a3 + lo, a2 + lo, a2 + up, a3 + up, shade(sleeper, 0.8f));
            // Overwritten on each pass, so the value of the last sleeper counts: in the case above
            // 1.8 + 0.9 - 2 = 0.7 into the next segment. sleeperCarry() repeats this arithmetic
            // and must be changed with it.
            carry = t + step - len;
        }
        if (carry < 0) carry = 0;
    }
}


// ---------------------------------------------------------------------------
// Name board (lettered here, where the renderer's font is)

// Capital letters as strokes on a 4 x 6 grid: "x0 y0 x1 y1" per stroke.
const char* letterStrokes(char c) {
    static const char* kLetters[26] = {
        "0004 0426 2644 4440 0343", "0006 0636 3645 4544 4433 0333 3342 4241 4130 3000", "4606 0600 0040",
        "0006 0636 3645 4541 4130 3000", "4606 0600 0040 0333", "4606 0600 0333", "4606 0600 0040 4043 4323",
        "0006 4046 0343", "0646 2620 0040", "0646 3630 3010 1001", "0006 0346 0340", "0600 0040",
        "0006 0623 2346 4640", "0006 0640 4046", "0006 0646 4640 4000", "0006 0646 4643 4303",
        "0006 0646 4640 4000 2240", "0006 0646 4643 4303 0340", "4606 0603 0343 4340 4000", "0646 2620",
        "0600 0040 4046", "0620 2046", "0610 1023 2330 3046", "0046 0640", "0623 4623 2320", "0646 4600 0040"};
    // Lower case is drawn as capitals. Characters other than letters and the hyphen return an
    // empty string, so lettersZ() leaves a blank of normal width for them, digits included.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c == '-') return "0343";
    return "";
}

// A line of capitals centred at c on the plane z = c.z, read from +Z (front) or from -Z.
void lettersZ(Builder& b, const std::string& text, Vec3 c, float h, Color col, bool front) {
    // u is one grid step. A letter advances 5.5 steps: 4 for the glyph and 1.5 of space, half of
    // which goes before the first letter so that the line stays centred. At h = 0.75 the advance
    // is 0.6875. nameBoard() repeats this figure to size its board.
    float u = h / 6, t = h * 0.075f, adv = u * 5.5f;
    float x = -adv * static_cast<float>(text.size()) / 2 + u * 0.75f;
    for (char ch : text) {
        // A stroke is four digits followed by a space, hence steps of five characters. The test on
        // the four digits ends the loop on an empty string without reading past its end.
        for (const char* p = letterStrokes(ch); p[0] && p[1] && p[2] && p[3]; p += p[4] ? 5 : 4) {
            Vec2 a{x + (p[0] - '0') * u, c.y - h / 2 + (p[1] - '0') * u}, e{x + (p[2] - '0') * u, c.y - h / 2 + (p[3] - '0') * u};
            Vec2 d = e - a;
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len < 1e-4f) continue;
            // n is half the stroke's thickness across it and k the same length along it. Extending
            // the ends by k makes strokes that meet at a corner overlap instead of leaving a
            // notch.
            Vec2 n{-d.y / len * t, d.x / len * t}, k{d.x / len * t, d.y / len * t};
            Vec2 q[4] = {a - n - k, e - n + k, e + n + k, a + n - k};
            // Seen from in front of a +Z face, local +X runs to the viewer's left: mirror there.
            float sx = front ? -1.0f : 1.0f;
            b.quad({c.x + sx * q[0].x, q[0].y, c.z}, {c.x + sx * q[1].x, q[1].y, c.z}, {c.x + sx * q[2].x, q[2].y, c.z},
                   {c.x + sx * q[3].x, q[3].y, c.z}, col);
            if (!p[4]) break;
        }
        x += adv;
    }
}

Font* gLettering = nullptr;
bool gLetteringIncomplete = false;

bool plainAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A line of text from the font, as bars of ink centred at c on the plane z = c.z (as lettersZ).
void inkZ(Builder& b, const Ink& ink, float metresPerPixel, Vec3 c, Color col, bool front) {
    float sx = front ? -1.0f : 1.0f, m = metresPerPixel;
    float left = -static_cast<float>(ink.width) * m / 2, top = c.y + static_cast<float>(ink.height) * m / 2;
    for (const InkSpan& s : ink.spans) {
        float x0 = left + static_cast<float>(s.x0) * m, x1 = left + static_cast<float>(s.x1) * m;
        float y1 = top - static_cast<float>(s.row) * m, y0 = y1 - m;
        b.quad({c.x + sx * x0, y0, c.z}, {c.x + sx * x1, y0, c.z}, {c.x + sx * x1, y1, c.z}, {c.x + sx * x0, y1, c.z}, col);
    }
}

// A station's name board on two posts, the name on both faces. size = {width, post height, 1}.
// Names in capitals are drawn in strokes; others (Hindi, Urdu) are lettered from the font.
void nameBoard(Builder& b, Vec3 s, const std::vector<Material>& m) {
    std::string text = m.empty() ? std::string() : m[0].texture;
    float bh = 1.3f, ph = s.y, textW = 0.75f * 5.5f / 6 * static_cast<float>(text.size());
    Ink ink;
    float metres = 0;
    if (!plainAscii(text) && gLettering) {
        constexpr float kPixels = 36;  // rows of ink per em: 2.5 cm each on a board
        ink = TextLayout::ink(*gLettering, text, kPixels);
        if (!ink.complete) gLetteringIncomplete = true;
        metres = std::min(0.9f / kPixels, 1.05f / std::max(1, ink.height));  // an em of 0.9 m, within the board
        textW = static_cast<float>(ink.width) * metres;
    }
    float w = std::max(s.x, textW + 1.0f);
    for (float x : {-w / 2 + 0.3f, w / 2 - 0.3f}) b.box({x - 0.07f, 0, -0.07f}, {x + 0.07f, ph, 0.07f}, {0.2f, 0.2f, 0.22f, 1});
    b.box({-w / 2 - 0.06f, ph - 0.06f, -0.06f}, {w / 2 + 0.06f, ph + bh + 0.06f, 0.06f}, kDark);
    b.box({-w / 2, ph, -0.07f}, {w / 2, ph + bh, 0.07f}, {0.97f, 0.82f, 0.12f, 1}, 0.2f);
    const Color inkColour{0.05f, 0.05f, 0.05f, 1};
    if (metres > 0) {
        inkZ(b, ink, metres, {0, ph + bh / 2, 0.075f}, inkColour, true);
        inkZ(b, ink, metres, {0, ph + bh / 2, -0.075f}, inkColour, false);
        return;
    }
    lettersZ(b, text, {0, ph + bh / 2, 0.075f}, 0.75f, inkColour, true);
    lettersZ(b, text, {0, ph + bh / 2, -0.075f}, 0.75f, inkColour, false);
}

// ---------------------------------------------------------------------------
// Lamp

void lamp(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {1.0f, 0.15f, 0.1f, 1});
    // s.x is the lens's diameter. The untouched size (1, 1, 1) or a width that is not positive
    // means 0.4, so r is normally 0.2.
    float r = (s == Vec3{1, 1, 1} || s.x <= 0 ? 0.4f : s.x) / 2;
    const std::string shape = m.empty() ? "" : m[0].texture;
    // A shaped lens reads without its colour: a square (stop) or a triangle pointing up (proceed),
    // each about the disc's area.
    auto polygon = [&](int n, float start, float radius) {
        Vec3 ctr{0, 0, 0.02f};
        for (int i = 0; i < n; ++i) {
            float a0 = start + 2 * kPi * i / n, a1 = start + 2 * kPi * (i + 1) / n;
            b.tri(ctr, {radius * std::cos(a0), radius * std::sin(a0), ctr.z},
                  {radius * std::cos(a1), radius * std::sin(a1), ctr.z}, c, 1);
        }
    };
    // The start angles set the square on a flat edge and put one corner of the triangle at the
    // top. The factors equalise the area: the disc has 3.14 r², the square 2 * 1.25² = 3.13 r² and
    // the triangle 1.30 * 1.55² = 3.12 r².
    if (shape == "square")
        polygon(4, kPi / 4, r * 1.25f);
    else if (shape == "triangle")
        polygon(3, kPi / 2, r * 1.55f);
    else
        b.discZ({0, 0, 0.02f}, r, 14, c, 1);
    const float top = shape == "triangle" ? r * 1.6f : r * 0.9f;  // the hood clears the lens
    b.box({-r * 1.2f, top, 0}, {r * 1.2f, top + r * 0.2f, r * 1.4f}, kDark);  // hood
}


// ---------------------------------------------------------------------------
// Figure

// Joint angles of a figure, in degrees; limbs hang down at 0, positive swings them forward.
// Index 0 is the left side, 1 the right.
struct FigurePose {
    // Chooses the hip height in figure(): 0.47 when set, 0.9 when standing.
    bool seated = false;
    // bob is a height for a figure of scale 1 and is multiplied by the figure's scale. The others
    // are degrees.
    float bob = 0, yaw = 0, lean = 0, headYaw = 0, headNod = 0;
    // Arms hang 6 degrees out by default so that they do not cut into the body.
    float hip[2] = {0, 0}, knee[2] = {0, 0}, arm[2] = {0, 0}, armOut[2] = {6, 6};
};

// Gives the joint angles of a clip at a phase from 0 to 1. The sines use whole multiples of the
// phase angle, so they return to their start at phase 1 and the cycle repeats. An unknown clip
// leaves the pose at its defaults, a person standing still.
FigurePose figurePose(const std::string& clip, float phase) {
    FigurePose p;
    const float a = 2 * kPi * phase;
    auto sitDown = [&] {
        p.seated = true;
        p.hip[0] = p.hip[1] = 90;
        // The knee bends back relative to the thigh, so 90 at both joints leaves the thigh level
        // and the shin hanging straight down.
        p.knee[0] = p.knee[1] = 90;
        p.arm[0] = p.arm[1] = 35;  // hands on the knees
    };
    if (clip == "sitting") {
        sitDown();
    } else if (clip == "sit_talk") {
        sitDown();
        p.headYaw = 25 * std::sin(a);
        // max() cuts off the negative half waves, so the hand lifts from 35 to 65 degrees twice
        // per cycle and rests in between.
        p.arm[1] = 35 + 30 * std::max(0.0f, std::sin(2 * a));
    } else if (clip == "talk") {
        p.arm[0] = 35 + 25 * std::sin(2 * a);
        p.arm[1] = 35 - 25 * std::sin(2 * a);
        p.headNod = 5 * std::sin(a);
    } else if (clip == "meeting") {
        p.yaw = 15;
        if (phase < 0.5f) p.arm[1] = 70 + 8 * std::sin(5 * a);  // a handshake, then rest
    } else if (clip == "talk_on_phone") {
        p.arm[1] = 150, p.armOut[1] = -20;  // the hand at the ear
        p.arm[0] = -10, p.armOut[0] = 35;   // the other on the hip
        p.yaw = 20 * std::sin(a);
    } else if (clip == "walking") {
        float s = std::sin(a);
        // The legs swing in opposition, and each arm swings against the leg on its own side. A
        // knee bends only while its leg is behind the body, which lifts the foot on the way
        // forward.
        p.hip[0] = 30 * s, p.hip[1] = -30 * s;
        p.knee[0] = 35 * std::max(0.0f, -s), p.knee[1] = 35 * std::max(0.0f, s);
        p.arm[0] = -20 * s, p.arm[1] = 20 * s;
        p.bob = 0.03f * std::fabs(std::sin(a));
    }
    return p;
}

// Turns a limb forward by `deg` about the local X axis (the model faces +Z).
Quat swing(float forwardDeg, float outDeg = 0) {
    // The sign is turned because a positive angle about X would carry a hanging limb backwards, to
    // -Z. With it negated, 90 degrees points the limb along +Z.
    return Quat::euler(-forwardDeg, 0, outDeg);
}

void figure(Builder& b, Vec3 s, const std::vector<Material>& m, const std::string& clip, float phase) {
    const Color shirt = matColor(m, 0, {0.25f, 0.45f, 0.75f, 1});
    const Color trousers{0.2f, 0.2f, 0.26f, 1}, skin{0.76f, 0.56f, 0.4f, 1}, hair{0.12f, 0.1f, 0.08f, 1};
    const FigurePose p = figurePose(clip, phase);
    // Only the size's y counts, as a uniform scale. At scale 1 the standing figure is 1.75 high:
    // 0.9 to the hip, 0.6 to the neck and 0.25 of head.
    const float k = s.y > 0 ? s.y : 1;
    // The function moves b.xf from joint to joint, so the caller's transform is kept here and put
    // back at the end. The joints are built on it, which lets a figure be placed by setting xf
    // beforehand.
    const Mat4 base = b.xf;
    const Mat4 root = base * Mat4::trs({0, p.bob * k, 0}, Quat::euler(0, p.yaw, 0), {k, k, k});
    // Seated on an invisible bench at knee height.
    const float hipY = p.seated ? 0.47f : 0.9f;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // Thigh and shin are 0.45 each, which matches the standing hip height of 0.9 and puts the
        // soles on the ground.
        Mat4 hip = root * Mat4::trs({side * 0.1f, hipY, 0}, swing(p.hip[i]), {1, 1, 1});
        b.xf = hip;
        b.box({-0.075f, -0.45f, -0.08f}, {0.075f, 0.02f, 0.08f}, trousers);
        // The knee is relative to the hip, so the shin follows when the thigh swings. The minus
        // sign bends it backwards.
        b.xf = hip * Mat4::trs({0, -0.45f, 0}, swing(-p.knee[i]), {1, 1, 1});
        b.box({-0.065f, -0.45f, -0.07f}, {0.065f, 0, 0.07f}, trousers);
    }
    // Arms and head hang from this matrix and so follow the body's lean; the legs hang from root
    // and do not.
    const Mat4 torso = root * Mat4::trs({0, hipY, 0}, swing(p.lean), {1, 1, 1});
    b.xf = torso;
    b.box({-0.19f, 0, -0.11f}, {0.19f, 0.56f, 0.11f}, shirt);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // The outward angle takes its sign from the side, so a positive armOut moves either arm
        // away from the body and a negative one brings it inwards, as for the hand at the ear.
        b.xf = torso * Mat4::trs({side * 0.25f, 0.53f, 0}, swing(p.arm[i], -side * p.armOut[i]), {1, 1, 1});
        b.box({-0.055f, -0.6f, -0.06f}, {0.055f, 0.02f, 0.06f}, i == 0 ? shirt : shade(shirt, 0.92f));
    }
    b.xf = torso * Mat4::trs({0, 0.6f, 0}, Quat::euler(-p.headNod, p.headYaw, 0), {1, 1, 1});
    b.box({-0.1f, 0, -0.1f}, {0.1f, 0.22f, 0.11f}, skin);
    b.box({-0.105f, 0.17f, -0.11f}, {0.105f, 0.25f, 0.09f}, hair);
    b.xf = base;
}


void plainBox(Builder& b, const MeshInput& in) {
    const std::vector<Material>& m = in.materials;
    Color c = matColor(m, 0, {0.8f, 0.8f, 0.8f, 1});
    if (!m.empty()) c = m[0].color;
    // A lit window or sign glows by its material's float property.
    float glow = m.empty() ? 0.0f : std::clamp(m[0].floatProperty, 0.0f, 1.0f);
    b.box(in.size * -0.5f, in.size * 0.5f, c, glow, true);
}

void registerEngineMeshKinds(MeshKindRegistry& r) {
    r.add(std::string(mesh::kRailLine),
          {[](Builder& b, const MeshInput& in) { railLine(b, in.size, in.materials, in.waypoints, false); },
           [](Builder& b, const MeshInput& in) { railLine(b, in.size, in.materials, in.waypoints, true); }});
    r.add(std::string(mesh::kNameBoard),
          {[](Builder& b, const MeshInput& in) { nameBoard(b, withDefault(in.size, {4, 2.2f, 1}), in.materials); }});
    r.add(std::string(mesh::kLamp), {[](Builder& b, const MeshInput& in) { lamp(b, in.size, in.materials); }});
    r.add(std::string(mesh::kFigure), {[](Builder& b, const MeshInput& in) { figure(b, in.size, in.materials, "idle", 0); }});
    r.add(std::string(mesh::kBox), {plainBox});
    r.add(std::string(mesh::kSky), {[](Builder&, const MeshInput&) {
              // Drawn by the sky pass, not as geometry.
          }});
}

}  // namespace

// ---------------------------------------------------------------------------
// Dispatch

float sleeperCarry(const std::vector<Vec3>& pts, std::size_t from, std::size_t to, float carry) {
    // The same steps as the track shape takes, so that the result matches it to the last bit.
    const float step = 0.9f;
    // Walks segments `from` up to but not including `to` without drawing, and returns the phase at
    // which a stretch starting at waypoint `to` must begin. This lets a long line be built in
    // pieces whose sleepers keep their spacing across the cuts: one segment of length 2 from 0
    // gives 0.7.
    for (std::size_t i = from; i < to && i + 1 < pts.size(); ++i) {
        // Skips the same repeated waypoints as railLine() does; otherwise the two would drift
        // apart.
        if (distance(pts[i], pts[i + 1]) < 1e-4f) continue;
        float len = length(pts[i + 1] - pts[i]);
        for (float t = carry; t < len; t += step) carry = t + step - len;
        if (carry < 0) carry = 0;
    }
    return carry;
}

MeshData buildFigure(Vec3 size, const std::vector<Material>& materials, const std::string& clip, float phase) {
    MeshData out;
    Builder b(out);
    // The phase is baked into the vertices, so an animated figure needs a new mesh for each pose.
    figure(b, size, materials, clip, phase);
    return out;
}

// Length of one cycle of a clip, by which a caller can turn time into the phase for buildFigure().
// The names must match those in figurePose(). Zero marks a pose that does not change, unknown
// names included, so a caller has to test for it before dividing.
float figureCycle(const std::string& clip) {
    if (clip == "sit_talk") return 3;
    if (clip == "talk") return 2.4f;
    if (clip == "meeting") return 4;
    if (clip == "talk_on_phone") return 6;
    if (clip == "walking") return 1;
    return 0;  // "sitting", "idle": still
}

MeshData buildTrack(Vec3 size, const std::vector<Material>& materials, const std::vector<Vec3>& waypoints,
                    float sleeperPhase, int detail, std::size_t leadIn, std::size_t leadOut) {
    MeshData out;
    Builder b(out);
    // leadIn and leadOut count waypoints at the ends that shape the joins but are not drawn.
    // sleeperPhase is normally what sleeperCarry() returned for the line before this stretch.
    railLine(b, size, materials, waypoints, detail > 0, sleeperPhase, leadIn, leadOut);
    return out;
}

MeshData buildMesh(const MeshRenderer& r, const std::vector<Vec3>& waypoints, const std::string& objectName,
                   int detail) {
    std::vector<Material> mats;
    // Slots are read until the first null one, so the materials have to be set without gaps.
    for (std::size_t i = 0; r.material(i); ++i) mats.push_back(*r.material(i));
    return buildMesh(r.mesh, r.size, mats, waypoints, objectName, detail);
}

const MeshKindRegistry& meshKinds() {
    static const bool engineKinds = (registerEngineMeshKinds(MeshKindRegistry::shared()), true);
    (void)engineKinds;
    return MeshKindRegistry::shared();
}

MeshData buildMesh(const std::string& kind, Vec3 size, const std::vector<Material>& m,
                   const std::vector<Vec3>& waypoints, const std::string& objectName, int detail) {
    MeshData out;
    Builder b(out);
    MeshInput in{size, m, waypoints, objectName};
    const MeshKind* k = meshKinds().find(kind);
    if (!k) {
        plainBox(b, in);
        return out;
    }
    if (detail > 0 && k->far) k->far(b, in);
    else k->build(b, in);
    return out;
}

void setLetteringFont(Font* font) { gLettering = font; }
Font* letteringFont() { return gLettering; }
bool letteringIncomplete() { return gLetteringIncomplete; }
void clearLetteringIncomplete() { gLetteringIncomplete = false; }

}  // namespace ml::gl
