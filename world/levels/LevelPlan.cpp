// Plan drawings of levels.
//
// Contents: 1. the rasteriser (anti-aliased by coverage: distance of each pixel
// centre to the shape)   2. the plan: world to picture, what is drawn in which
// order   3. the legend   4. PNG and the command
#include "world/levels/LevelPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "world/levels/LevelGeometry.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wcast-qual"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ml::levels {

// Turns a loaded level into a picture seen from above and saves it as a PNG. runLevelsDraw checks
// the arguments, loads the level and hands it to drawLevelPlan; there a Plan builds the track net,
// settles rotation and scale from the extent of the lines, and paints layer over layer into a
// Raster. The Raster keeps float colours and mixes shapes in by how much of a pixel they cover,
// and its image() yields the bytes that writePng encodes. Track positions reach the picture
// through Plan::to(), so rotation, bounds, scale and offsets must be settled before the first
// layer is drawn.
std::uint32_t PlanImage::pixel(int x, int y) const {
    // Zero cannot be confused with a drawn pixel, because Raster::image() gives its pixels an
    // alpha of 255.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    // Packed as 0xRRGGBBAA: red 215, green 38, blue 61 with full alpha gives 0xd7263dff.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

namespace {

// ---- 1. the rasteriser -------------------------------------------------------------------

struct Rgb {
    // Channels run from 0 to 1, so coverage can be mixed in without rounding until image()
    // converts to bytes.
    float r, g, b;
};
// Splits 0xRRGGBB: 0xd7263d gives 215/255, 38/255 and 61/255.
constexpr Rgb hex(std::uint32_t v) {
    return {float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f, float(v & 255) / 255.0f};
}

// Serves both for turned plan coordinates, where y grows upwards, and for picture pixels, where y
// grows downwards. Plan::to() and rightOn() do the flip between the two.
struct P2 {
    float x = 0, y = 0;
};
inline P2 operator+(P2 a, P2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline P2 operator-(P2 a, P2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline P2 operator*(P2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float len(P2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// A canvas of float colours with no alpha of its own. Shapes are clipped to the picture here, so
// callers may draw partly or wholly outside it. Pixel (x, y) covers the square from x to x + 1 and
// y to y + 1, which is why the shapes measure from the centre at x + 0.5, y + 0.5.
class Raster {
public:
    // The cast comes before the multiplication so that the element count is worked out in size_t,
    // not in int.
    Raster(int w, int h, Rgb bg) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 3) {
        for (std::size_t i = 0; i < px_.size(); i += 3) px_[i] = bg.r, px_[i + 1] = bg.g, px_[i + 2] = bg.b;
    }
    int width() const { return w_; }
    int height() const { return h_; }

    // Moves the pixel towards c by the share a: a channel at 1.0 blended with 0.0 at a = 0.25
    // becomes 0.75. What lies underneath is lost in proportion, so the order of drawing decides
    // what is seen.
    void blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
        // A share above 1 would overshoot the target colour.
        a = std::min(a, 1.0f);
        float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 3];
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
    }

    // Takes the corners in either order. Coverage is the overlap of the pixel square with the
    // rectangle, so edges between pixels come out soft.
    void rect(float x0, float y0, float x1, float y1, Rgb c, float alpha = 1) {
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        int ix0 = std::max(0, int(std::floor(x0))), ix1 = std::min(w_ - 1, int(std::ceil(x1)));
        int iy0 = std::max(0, int(std::floor(y0))), iy1 = std::min(h_ - 1, int(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y) {
            // The overlap in y of this pixel row with the rectangle, from 0 to 1. With y0 = 2.25
            // and y1 = 4, row 2 gets 3 - 2.25 = 0.75, row 3 gets 1 and row 4 gets 0.
            float cy = std::clamp(std::min(y + 1.0f, y1) - std::max(float(y), y0), 0.0f, 1.0f);
            for (int x = ix0; x <= ix1; ++x) {
                float cx = std::clamp(std::min(x + 1.0f, x1) - std::max(float(x), x0), 0.0f, 1.0f);
                blend(x, y, c, cx * cy * alpha);
            }
        }
    }
    void frame(float x0, float y0, float x1, float y1, float t, Rgb c) {
        rect(x0, y0, x1, y0 + t, c);
        rect(x0, y1 - t, x1, y1, c);
        rect(x0, y0, x0 + t, y1, c);
        rect(x1 - t, y0, x1, y1, c);
    }

    // A segment with round ends, `width` pixels wide.
    void line(P2 a, P2 b, float width, Rgb c, float alpha = 1) {
        float r = width * 0.5f;
        // The box is the segment widened by half the line width and one more pixel for the soft
        // edge, then cut to the picture. Pixels beyond it would have coverage 0 anyway.
        int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - r - 1)));
        int x1 = std::min(w_ - 1, int(std::ceil(std::max(a.x, b.x) + r + 1)));
        int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - r - 1)));
        int y1 = std::min(h_ - 1, int(std::ceil(std::max(a.y, b.y) + r + 1)));
        P2 d = b - a;
        float dd = d.x * d.x + d.y * d.y;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                P2 p{x + 0.5f, y + 0.5f};
                // Position of the nearest point on the segment, 0 at a and 1 at b. The clamp is
                // what makes the ends round, and a segment of no length falls back to t = 0, which
                // draws a dot instead of dividing by zero.
                float t = dd > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd, 0.0f, 1.0f) : 0;
                float dist = len(p - (a + d * t));
                // Coverage falls from 1 to 0 across one pixel around the edge. For width 4, r is
                // 2: full up to distance 1.5, half at 2 and nothing from 2.5 on.
                blend(x, y, c, std::clamp(r + 0.5f - dist, 0.0f, 1.0f) * alpha);
            }
    }
    // Neighbouring segments both draw their round end at the shared point, which closes the
    // corners. With alpha below 1 the overlap is blended twice and comes out stronger there.
    void polyline(const std::vector<P2>& pts, float width, Rgb c, float alpha = 1) {
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) line(pts[i], pts[i + 1], width, c, alpha);
    }
    // Dashes of `on` pixels with gaps of `off` along the polyline.
    void dashed(const std::vector<P2>& pts, float width, Rgb c, float on, float off) {
        // Length drawn so far over the whole polyline. It is not reset at a vertex, so dashes run
        // on around corners even when the sampled segments are shorter than a dash.
        float phase = 0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            P2 a = pts[i], b = pts[i + 1];
            float l = len(b - a), s = 0;
            while (s < l) {
                float period = on + off, inPeriod = std::fmod(phase, period);
                // Distance to the next change between dash and gap. With 12 on and 8 off, a phase
                // of 15 lies in the gap and has 20 - 15 = 5 left; a phase of 4 lies in the dash
                // and has 8 left.
                float step = inPeriod < on ? on - inPeriod : period - inPeriod;
                // A step ends at the vertex at the latest; the rest of the dash is carried into
                // the next segment by phase.
                float e = std::min(l, s + step);
                if (inPeriod < on) line(a + (b - a) * (s / l), a + (b - a) * (e / l), width, c);
                phase += e - s;
                s = e;
            }
        }
    }
    void disc(P2 c, float r, Rgb col, float alpha = 1) {
        int x0 = std::max(0, int(c.x - r - 1)), x1 = std::min(w_ - 1, int(c.x + r + 1));
        int y0 = std::max(0, int(c.y - r - 1)), y1 = std::min(h_ - 1, int(c.y + r + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                blend(x, y, col, std::clamp(r + 0.5f - len(P2{x + 0.5f, y + 0.5f} - c), 0.0f, 1.0f) * alpha);
    }
    // r is the outer radius and the thickness t grows inwards.
    void ring(P2 c, float r, float t, Rgb col) {
        int x0 = std::max(0, int(c.x - r - 1)), x1 = std::min(w_ - 1, int(c.x + r + 1));
        int y0 = std::max(0, int(c.y - r - 1)), y1 = std::min(h_ - 1, int(c.y + r + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Distance from the middle of the band. For r = 7 and t = 2 the middle is at 6, so
                // the band reaches from 5 to 7, with half coverage at both borders.
                float d = std::fabs(len(P2{x + 0.5f, y + 0.5f} - c) - (r - t * 0.5f));
                blend(x, y, col, std::clamp(t * 0.5f + 0.5f - d, 0.0f, 1.0f));
            }
    }
    // A convex polygon (either winding).
    void convex(const std::vector<P2>& poly, Rgb col, float alpha = 1) {
        if (poly.size() < 3) return;
        float minx = poly[0].x, maxx = minx, miny = poly[0].y, maxy = miny, area = 0;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const P2 &p = poly[i], &q = poly[(i + 1) % poly.size()];
            minx = std::min(minx, p.x), maxx = std::max(maxx, p.x), miny = std::min(miny, p.y),
            maxy = std::max(maxy, p.y);
            // Sums to twice the signed area; its sign tells the winding.
            area += p.x * q.y - q.x * p.y;
        }
        // Makes "outside" come out positive for both windings, so callers need not order their
        // corners one way.
        float sign = area < 0 ? -1.0f : 1.0f;
        for (int y = std::max(0, int(miny) - 1); y <= std::min(h_ - 1, int(maxy) + 1); ++y)
            for (int x = std::max(0, int(minx) - 1); x <= std::min(w_ - 1, int(maxx) + 1); ++x) {
                P2 p{x + 0.5f, y + 0.5f};
                // The greatest of the distances to the edge lines decides: a point is inside when
                // it lies on the inner side of all of them, and then this value is negative.
                float worst = -1e9f;
                for (std::size_t i = 0; i < poly.size(); ++i) {
                    P2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
                    float l = len(e);
                    // Repeated corners make an edge without a direction, and dividing by its
                    // length would spoil the result.
                    if (l < 1e-6f) continue;
                    // Distance outside this edge (positive outside).
                    float out = -sign * (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / l;
                    worst = std::max(worst, out);
                }
                blend(x, y, col, std::clamp(0.5f - worst, 0.0f, 1.0f) * alpha);
            }
    }

    // Text from stb_easy_font's segment quads, `scale` times its 7-pixel cell.
    float text(float x, float y, const std::string& s, Rgb col, float scale = 1.5f) {
        if (s.empty()) return 0;
        // The font functions take a writable, zero-terminated char buffer, hence the copy.
        std::vector<char> buf(s.begin(), s.end());
        buf.push_back(0);
        // Shared by all calls to avoid a new allocation for each text. A quad takes four vertices
        // of 16 bytes, so 200000 bytes hold 3125 quads, and the font stops when the buffer is
        // full.
        static std::vector<unsigned char> verts(200000);
        int quads = stb_easy_font_print(0, 0, buf.data(), nullptr, verts.data(), static_cast<int>(verts.size()));
        for (int q = 0; q < quads; ++q) {
            float v[4][2];
            // A vertex begins with x and y as floats, followed by z and a colour that are not used
            // here. The bytes are copied out because the buffer is one of unsigned char.
            for (int k = 0; k < 4; ++k) std::memcpy(v[k], &verts[(q * 4 + k) * 16], sizeof(float) * 2);
            // Corners 0 and 2 lie opposite each other, which is enough for an upright rectangle.
            rect(x + v[0][0] * scale, y + v[0][1] * scale, x + v[2][0] * scale, y + v[2][1] * scale, col);
        }
        return textWidth(s, scale);
    }
    // Text with a light halo, legible over lines.
    float label(float x, float y, const std::string& s, Rgb col, float scale = 1.5f, Rgb halo = hex(0xffffff)) {
        // Eight copies, each shifted by one pixel, form the halo; the text itself must come last
        // to stay on top.
        for (float dy = -1; dy <= 1; ++dy)
            for (float dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) text(x + dx, y + dy, s, halo, scale);
        return text(x, y, s, col, scale);
    }
    // Static so that callers can centre a text or size a box before drawing it.
    static float textWidth(const std::string& s, float scale) {
        std::vector<char> buf(s.begin(), s.end());
        buf.push_back(0);
        return static_cast<float>(stb_easy_font_width(buf.data())) * scale;
    }

    // The canvas is opaque, so alpha is set to 255 throughout. Rounding to the nearest byte keeps
    // colours given by hex() exact: 215/255 comes back as 215.
    PlanImage image() const {
        PlanImage img;
        img.width = w_;
        img.height = h_;
        img.rgba.resize(static_cast<std::size_t>(w_) * h_ * 4);
        for (std::size_t i = 0, j = 0; i < px_.size(); i += 3, j += 4) {
            for (int k = 0; k < 3; ++k)
                img.rgba[j + k] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i + k], 0.0f, 1.0f) * 255));
            img.rgba[j + 3] = 255;
        }
        return img;
    }

private:
    int w_, h_;
    // Red, green and blue of each pixel, row by row from the top left.
    std::vector<float> px_;
};

// ---- 2. the plan ---------------------------------------------------------------------------

namespace pal {
constexpr Rgb ground = hex(0xeef1e4), grid = hex(0xdde3cf), ink = hex(0x222222), soft = hex(0x666666);
constexpr Rgb main = hex(0x2b2b2b), rail = hex(0xf3f3f3), other = hex(0x8c96a3), siding = hex(0xe07b1f);
constexpr Rgb buffer = hex(0x9b1c1c), tunnel = hex(0x8a6d4b), station = hex(0xd9a441), stationEdge = hex(0x7a5a18);
constexpr Rgb red = hex(0xd7263d), green = hex(0x1f9d55), window = hex(0xf2c12e), warn = hex(0xf2a900);
constexpr Rgb ai = hex(0x2f6fdb), racer = hex(0xc2187a), boat = hex(0x1aa3b8), plane = hex(0x7b4fc9);
constexpr Rgb minSpeed = hex(0x2f8fdb), complet = hex(0x1f9d55), hand = hex(0xf06ba8), start = hex(0x1f9d55);
constexpr Rgb water = hex(0xbfe3f0), panel = hex(0xffffff), obstacle = hex(0xb3261e);
}  // namespace pal

// The names must match exactly, since a speed board is known by its marker name alone. A board
// with another number would fall through to the plain dot in markers() and be missing from the
// legend's count.
bool isSpeedBoard(const std::string& n) {
    return n == "180" || n == "150" || n == "120" || n == "100" || n == "80" || n == "50";
}
bool isWindow(const std::string& n) {
    static const std::set<std::string> k = {"FirstRight", "SecondRight", "ThirdRight", "FourthRight",
                                            "FirstLeft",  "SecondLeft",  "ThirdLeft"};
    return k.count(n) > 0;
}
// Short form for labels. A name not in the table is returned unchanged, and junctions() reads the
// first letter of the result to choose the side.
std::string windowShort(const std::string& n) {
    static const std::map<std::string, std::string> k = {
        {"FirstRight", "R1"}, {"SecondRight", "R2"}, {"ThirdRight", "R3"}, {"FourthRight", "R4"},
        {"FirstLeft", "L1"},  {"SecondLeft", "L2"},  {"ThirdLeft", "L3"}};
    auto it = k.find(n);
    return it == k.end() ? n : it->second;
}
// True when the marker carries the behaviour under exactly this name.
bool has(const MarkerDef& m, const char* b) {
    return std::find(m.behaviours.begin(), m.behaviours.end(), b) != m.behaviours.end();
}

// From 1000 on the text changes to kilometres with one decimal: 850 gives "850 m", 12340 gives
// "12.3 km".
std::string metres(float m) {
    char buf[32];
    if (m >= 1000)
        std::snprintf(buf, sizeof buf, "%.1f km", static_cast<double>(m / 1000));
    else
        std::snprintf(buf, sizeof buf, "%.0f m", static_cast<double>(m));
    return buf;
}

// Draws one level once: the constructor settles the mapping and the canvas, draw() paints. It
// keeps a reference to the level, which must therefore outlive the Plan.
class Plan {
public:
    Plan(const LevelDef& level, int width) : level_(level), net_(buildTrackNet(level)) {
        // Needs net_, which the initialiser list has built by now, and supplies the extents from
        // which the scale is computed.
        bounds();
        int planW = width - kLegendW;
        float spanX = std::max(maxX_ - minX_, 1.0f), spanZ = std::max(maxZ_ - minZ_, 1.0f);
        // The width is fitted first and the height follows. At width 1800 the plan gets 1420
        // pixels, 1300 between the margins, so a span of 2600 m gives 0.5 pixels per metre.
        scale_ = (planW - 2 * kMargin) / spanX;
        int h = static_cast<int>(spanZ * scale_) + 2 * kMargin;
        // A tall level is fitted by height instead. Spans of 1000 by 2000 m would need 1.3 * 2000
        // + 120 = 2720 pixels, so the scale drops to 1280 / 2000 = 0.64.
        if (h > kMaxH) {
            scale_ = (kMaxH - 2 * kMargin) / spanZ;
            h = kMaxH;
        }
        // A flat level still gets enough height for the legend; the scale stays as it is.
        h = std::max(h, kMinH);
        // The space left over is shared equally, which centres the plan. With a scale of 0.5, a
        // span of 600 m and a height of 760, offY_ is 60 + (640 - 300) / 2 = 230.
        offX_ = kMargin + ((planW - 2 * kMargin) - spanX * scale_) * 0.5f;
        offY_ = kMargin + ((h - 2 * kMargin) - spanZ * scale_) * 0.5f;
        planW_ = planW;
        r_ = std::make_unique<Raster>(width, h, pal::ground);
    }

    // Later layers cover earlier ones: ground features lie under the track, trains and markers on
    // top of it. The legend comes last because its opaque panel also hides whatever the plan has
    // drawn into its column.
    PlanImage draw() {
        grid();
        water();
        tunnels();
        lines();
        junctions();
        stations();
        props();
        trains();
        markers();
        signals();
        ends();
        legend();
        return r_->image();
    }

private:
    // kMinH must hold the whole legend: 18 rows of 27 pixels starting at y = 106 end at 592, and
    // up to three count lines end at 654. Anyone adding rows should check this sum.
    static constexpr int kLegendW = 380, kMargin = 60, kMaxH = 1400, kMinH = 760;

    // The plan is turned so that the main line runs from left to right.
    P2 turned(Vec3 w) const { return {w.x * cos_ + w.z * sin_, -w.x * sin_ + w.z * cos_}; }
    // World to pixels. Screen y grows downwards, so it is measured from maxZ_, the top of the
    // plan.
    P2 to(Vec3 w) const {
        P2 t = turned(w);
        return {offX_ + (t.x - minX_) * scale_, offY_ + (maxZ_ - t.y) * scale_};
    }
    const TrackPath* mainLine() const { return net_.find("main"); }
    // Screen direction of the line's right-hand side at s.
    P2 rightOn(const TrackPath& l, float s) const {
        // The right-hand vector has length 1 and keeps it through the turn, so callers multiply it
        // by a number of pixels. At heading 90 with no turn, right is (0, 0, -1) in the world and
        // becomes (0, 1), down the picture.
        P2 r = turned(rightOf(l.headingAt(s)));
        return {r.x, -r.y};
    }
    // Points of the line in pixels over [from, to]; a negative `to` means up to the end of the
    // line.
    std::vector<P2> sample(const TrackPath& l, float from = 0, float to = -1) const {
        if (to < 0) to = l.length();
        std::vector<P2> pts;
        // About one point for every 2.5 pixels, but no closer than 1 m: 25 m apart at a scale of
        // 0.1, 1 m apart at a scale of 5.
        float step = std::max(1.0f, 2.5f / scale_);
        for (float s = from; s < to; s += step) pts.push_back(this->to(l.pointAt(s)));
        // The steps rarely land on `to`, so it is added on its own; otherwise the drawn line would
        // stop short.
        pts.push_back(this->to(l.pointAt(to)));
        return pts;
    }

    // Extents are kept in turned coordinates, so cos_ and sin_ must have their final values before
    // the first call.
    void include(Vec3 w) {
        P2 p = turned(w);
        minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
        minZ_ = std::min(minZ_, p.y), maxZ_ = std::max(maxZ_, p.y);
    }
    void bounds() {
        if (const TrackPath* m = mainLine()) {
            Vec3 d = m->pointAt(m->length()) - m->pointAt(0);
            float a = std::atan2(d.z, d.x);
            // The turn follows the straight line from the start of the main line to its end. When
            // the two nearly coincide, as on a loop, that direction means nothing and the plan
            // stays unturned.
            if (std::fabs(d.x) + std::fabs(d.z) > 1) cos_ = std::cos(a), sin_ = std::sin(a);
        }
        // Long lines are taken in about 400 steps, short ones every 5 m. The branches are covered
        // too, since they stand among the lines under their own ids.
        for (auto& [id, l] : net_.lines)
            for (float s = 0; s <= l->length(); s += std::max(5.0f, l->length() / 400)) include(l->pointAt(s));
        // The loop above can step over the last point, so the ends are included separately.
        for (auto& [id, l] : net_.lines) include(l->pointAt(l->length()));
        // The minimum is still above the maximum when no line gave a point; an extent of zero then
        // takes the place of the huge starting values.
        if (minX_ > maxX_) minX_ = maxX_ = minZ_ = maxZ_ = 0;
        // Room around the track: spans of 1000 by 200 m get 1000 * 0.03 + 40 = 70 m on each side.
        float pad = std::max(maxX_ - minX_, maxZ_ - minZ_) * 0.03f + 40;
        minX_ -= pad, maxX_ += pad, minZ_ -= pad, maxZ_ += pad;
    }

    void grid() {
        float nice[] = {50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000};
        float step = nice[0];
        // Takes the first step that gives at least 70 pixels between lines. At a scale of 0.5, 100
        // m gives 50 and 200 m gives 100, so the step is 200 m.
        for (float n : nice)
            if (n * scale_ >= 70) {
                step = n;
                break;
            }
        step_ = step;
        // Starts at the first multiple of the step inside the extent. The multiples count in
        // turned coordinates, so the grid lies along the main line's general direction and not
        // along the world axes.
        for (float x = std::ceil(minX_ / step) * step; x <= maxX_; x += step) {
            float sx = offX_ + (x - minX_) * scale_;
            r_->rect(sx, 0, sx + 1, static_cast<float>(r_->height()), pal::grid);
        }
        for (float z = std::ceil(minZ_ / step) * step; z <= maxZ_; z += step) {
            float sy = offY_ + (maxZ_ - z) * scale_;
            r_->rect(0, sy, static_cast<float>(planW_), sy + 1, pal::grid);
        }
        // Scale bar, bottom left.
        float y = r_->height() - 28.0f, x = 24;
        // One grid step long, so the same number labels the bar and the grid.
        r_->rect(x, y, x + step * scale_, y + 5, pal::ink);
        r_->rect(x, y - 5, x + 2, y + 10, pal::ink);
        r_->rect(x + step * scale_ - 2, y - 5, x + step * scale_, y + 10, pal::ink);
        r_->label(x, y - 22, metres(step), pal::ink, 1.6f);
        // North arrow, top left.
        P2 n{40, 44}, t = turned({0, 0, 1});
        P2 up{t.x, -t.y}, side{-up.y, up.x};
        r_->convex({n + up * 20, n - up * 8 + side * 9, n - up * 2, n - up * 8 - side * 9}, pal::ink);
        r_->label(n.x + up.x * 32 - 4, n.y + up.y * 32 - 6, "N", pal::ink, 1.6f);
    }

    // A boat's line runs over water: a broad pale band under it.
    void water() {
        if (!level_.boat) return;
        // 60 m wide at the plan's scale, but no less than 60 * 0.4 = 24 pixels, so the band still
        // shows beside the line in small plans.
        if (const TrackPath* l = net_.find(level_.boat->line))
            r_->polyline(sample(*l), 60 * std::max(scale_, 0.4f), pal::water);
    }

    void tunnels() {
        const TrackPath* m = mainLine();
        if (!m) return;
        for (auto& t : level_.tunnels) {
            auto pts = sample(*m, t.from, std::min(t.from + t.length, m->length()));
            // At 18 pixels the band is wider than the 7-pixel main line, which lines() draws over
            // it later, so it shows on both sides of the track.
            r_->polyline(pts, 18, pal::tunnel, 0.85f);
            for (float s : {t.from, t.from + t.length}) {
                P2 c = to(m->pointAt(s)), rr = rightOn(*m, s) * 14;
                r_->line(c - rr, c + rr, 5, hex(0x5b4630));
            }
        }
    }

    // Returns the lines of the computer trains and fills in the other three ids; an id is left
    // untouched when the level has no such vehicle.
    std::set<std::string> usedBy(std::string& racer, std::string& boat, std::string& plane) const {
        std::set<std::string> ai;
        for (auto& t : level_.aiTrains) ai.insert(t.line);
        if (level_.racer) racer = level_.racer->line;
        if (level_.boat) boat = level_.boat->line;
        if (level_.aircraft) plane = level_.aircraft->line;
        return ai;
    }

    void lines() {
        std::string racer, boat, plane;
        auto ai = usedBy(racer, boat, plane);
        if (const TrackPath* m = mainLine()) {
            auto pts = sample(*m);
            // A wide dark line with a thin light one on top.
            r_->polyline(pts, 7, pal::main);
            r_->polyline(pts, 1.5f, pal::rail);
        }
        for (auto& l : level_.lines) {
            if (l.id == "main") continue;
            const TrackPath* p = net_.find(l.id);
            if (!p) continue;
            auto pts = sample(*p);
            // The first match decides, so a line shared by the boat and a computer train is drawn
            // as the boat's.
            if (l.id == boat)
                r_->dashed(pts, 3, pal::boat, 12, 8);
            else if (l.id == plane)
                r_->dashed(pts, 3, pal::plane, 4, 6);
            else if (l.id == racer)
                r_->polyline(pts, 4, pal::racer);
            else if (ai.count(l.id))
                r_->polyline(pts, 4, pal::ai);
            else
                r_->polyline(pts, 3, pal::other);
        }
    }

    void junctions() {
        const TrackPath* m = mainLine();
        if (!m) return;
        auto windows = routeWindows(level_.route);
        // Junction, branch and turn window belong together by index. The bound covers both lists
        // because there may be fewer branches than junctions.
        for (std::size_t k = 0; k < level_.junctions.size() && k < net_.branches.size(); ++k) {
            auto& j = level_.junctions[k];
            const TrackPath& b = *net_.branches[k];
            auto pts = sample(b);
            r_->polyline(pts, 6, pal::siding);
            r_->polyline(pts, 1.5f, pal::rail);
            // Buffer stop at the siding's end.
            float e = b.length();
            P2 c = to(b.pointAt(e)), rr = rightOn(b, e) * 9;
            // A bar across the track, 9 pixels to either side of its end.
            r_->line(c - rr, c + rr, 6, pal::buffer);
            // The junction itself and its window.
            P2 jc = to(m->pointAt(j.at));
            r_->convex({{jc.x, jc.y - 10}, {jc.x + 10, jc.y}, {jc.x, jc.y + 10}, {jc.x - 10, jc.y}}, pal::siding);
            r_->convex({{jc.x, jc.y - 5}, {jc.x + 5, jc.y}, {jc.x, jc.y + 5}, {jc.x - 5, jc.y}}, pal::panel);
            // A junction beyond the windows of the route code gets its number as name, so the
            // third would read "J3 J3".
            std::string name = k < windows.size() ? windowShort(windows[k]) : "J" + std::to_string(k + 1);
            // The label stands on the side of the turn: left for L1 to L3, right for everything
            // else.
            P2 side = rightOn(*m, j.at) * (name[0] == 'L' ? -1.0f : 1.0f);
            r_->label(jc.x + side.x * 22 - 8, jc.y + side.y * 22 - 6, "J" + std::to_string(k + 1) + " " + name,
                      pal::siding, 1.6f);
        }
    }

    void stations() {
        const TrackPath* m = mainLine();
        if (!m) return;
        int n = 0;
        for (auto& s : level_.stations) {
            ++n;
            // The platform is centred on s.at and cut at both ends of the main line. A 100 m
            // platform at 30 reaches from 0 to 80.
            float a = std::max(0.0f, s.at - s.length / 2), b = std::min(m->length(), s.at + s.length / 2);
            std::vector<P2> edge;
            float off = static_cast<float>(s.side) * 9.0f / std::max(scale_, 0.05f);
            (void)off;
            for (float d = a; d <= b; d += std::max(1.0f, (b - a) / 24)) {
                P2 c = to(m->pointAt(d));
                // s.side gives the side by its sign, positive being right. The 11 is in pixels, so
                // the platform stays clear of the drawn track at all scales.
                edge.push_back(c + rightOn(*m, d) * (s.side * 11.0f));
            }
            r_->polyline(edge, 9, pal::stationEdge);
            // A stop gets a broad coloured core; a station passed without stopping gets a thin
            // white one.
            r_->polyline(edge, s.stop ? 6.0f : 3.0f, s.stop ? pal::station : pal::panel);
            P2 c = to(m->pointAt(s.at)) + rightOn(*m, s.at) * (s.side * 30.0f);
            // The number counts all stations in level order, also those without a stop.
            std::string text = std::to_string(n) + " " + s.name + (s.stop ? "" : " (no stop)");
            float w = Raster::textWidth(text, 1.7f);
            r_->label(c.x - w / 2, c.y - 6, text, pal::stationEdge, 1.7f);
        }
    }

    void props() {
        for (auto& p : level_.props) {
            if (!p.obstacle) continue;
            Vec3 at{};
            // A fixed position takes precedence over a place on a line; an obstacle with neither
            // is left out.
            if (p.position) {
                at = *p.position;
            } else if (const TrackPath* l = net_.find(p.line)) {
                at = l->placeAt(p.at, p.offset);
            } else {
                continue;
            }
            P2 c = to(at);
            r_->rect(c.x - 6, c.y - 6, c.x + 6, c.y + 6, pal::obstacle);
        }
    }

    // `at` is the front of the train, and the coaches follow towards the start of the line. Block
    // k = 0 is the engine, drawn broader.
    void trainBlock(const TrackPath& l, float at, int coaches, Rgb col, const std::string& text) {
        float carLen = 24;
        for (int k = 0; k <= coaches; ++k) {
            // Each vehicle takes 24 m, of which 85 percent are drawn so that gaps remain. With the
            // front at 100 and two coaches the blocks run 100 to 79.6, 76 to 55.6 and 52 to 31.6.
            // The clamps keep a train near the end of a line on it.
            float s0 = std::clamp(at - k * carLen, 0.0f, l.length()),
                  s1 = std::clamp(s0 - carLen * 0.85f, 0.0f, l.length());
            r_->line(to(l.pointAt(s0)), to(l.pointAt(s1)), k == 0 ? 11.0f : 8.0f, col);
        }
        P2 c = to(l.pointAt(at)) + rightOn(l, at) * 18;
        r_->label(c.x, c.y - 6, text, col, 1.5f);
    }

    void trains() {
        for (auto& t : level_.aiTrains) {
            const TrackPath* l = net_.find(t.line);
            if (!l) continue;
            // A negative `at` means no place was given. The front then goes where the whole train
            // just fits behind it: three coaches and the engine need 4 * 24 = 96 m.
            float at = t.at >= 0 ? t.at : std::min(l->length(), (t.coaches + 1) * 24.0f);
            trainBlock(*l, at, t.coaches, pal::ai, t.id.empty() ? "AI" : t.id);
            if (t.signalOn >= 0) {
                P2 c = to(l->pointAt(t.signalOn));
                r_->disc(c, 6, pal::green);
                r_->ring(c, 7, 2, pal::ai);
            }
        }
        if (level_.racer)
            if (const TrackPath* l = net_.find(level_.racer->line)) {
                float at = level_.racer->at >= 0 ? level_.racer->at : (level_.racer->coaches + 1) * 24.0f;
                trainBlock(*l, std::min(at, l->length()), level_.racer->coaches, pal::racer, "racer");
            }
        for (auto* mv : {&level_.boat, &level_.aircraft}) {
            if (!*mv) continue;
            const TrackPath* l = net_.find((*mv)->line);
            if (!l) continue;
            // Both entries have the same type, so the address tells which one this is.
            bool isBoat = mv == &level_.boat;
            P2 c = to(l->pointAt(0));
            Rgb col = isBoat ? pal::boat : pal::plane;
            r_->convex({{c.x - 9, c.y}, {c.x, c.y - 9}, {c.x + 9, c.y}, {c.x, c.y + 9}}, col);
            r_->label(c.x + 12, c.y - 6, isBoat ? "boat" : "aircraft", col, 1.5f);
        }
        if (const TrackPath* m = mainLine())
            trainBlock(*m, std::min(level_.trainStart + (level_.trainCoaches + 1) * 24.0f, m->length()),
                       level_.trainCoaches, pal::start, "start");
    }

    // The marker's own offset is in metres and gets scaled; `extra` is in pixels. At a scale of
    // 0.5, an offset of 4 with 26 extra lands 28 pixels to the right of the line. An unknown line
    // gives a point outside the picture.
    P2 markerPoint(const MarkerDef& m, float extra = 0) const {
        const TrackPath* l = net_.find(m.line);
        if (!l) return {-100, -100};
        return to(l->pointAt(m.at)) + rightOn(*l, m.at) * (m.offset * scale_ + extra);
    }

    void markers() {
        for (auto& m : level_.markers) {
            const TrackPath* l = net_.find(m.line);
            if (!l) continue;
            P2 c = markerPoint(m);
            P2 across = rightOn(*l, m.at);
            // Markers with one of these behaviours get no symbol. The tests that follow end with
            // `continue`, so the first that fits decides, and behaviours are tested before names.
            if (has(m, "Signal_Missing") || has(m, "Tunnel_Camera") || has(m, "Train_NextStation")) continue;
            if (has(m, "Turn_Signal_Ahead")) {
                P2 t = markerPoint(m, -16);
                r_->convex({{t.x, t.y - 8}, {t.x + 8, t.y + 6}, {t.x - 8, t.y + 6}}, pal::warn);
                r_->text(t.x - 1, t.y - 3, "!", pal::ink, 1.2f);
                continue;
            }
            if (has(m, "Min_SpeedLimit")) {
                P2 t = markerPoint(m, -26);
                // A limit of zero or less is written as ">0".
                std::string s = m.Min_Speed_Limit > 0 ? ">" + std::to_string(m.Min_Speed_Limit) : ">0";
                float w = Raster::textWidth(s, 1.5f);
                r_->rect(t.x - w / 2 - 4, t.y - 8, t.x + w / 2 + 4, t.y + 9, pal::minSpeed);
                r_->text(t.x - w / 2, t.y - 5, s, pal::panel, 1.5f);
                continue;
            }
            if (has(m, "CrossingDetector")) {
                r_->line(c - P2{9, 9}, c + P2{9, 9}, 3, pal::ink);
                r_->line(c - P2{9, -9}, c + P2{9, -9}, 3, pal::ink);
                continue;
            }
            if (isSpeedBoard(m.name)) {
                // The board stands 26 pixels further right than its marker, and the thin line
                // drawn below ties it to the exact spot.
                P2 t = markerPoint(m, 26);
                float w = Raster::textWidth(m.name, 1.5f);
                r_->rect(t.x - w / 2 - 5, t.y - 9, t.x + w / 2 + 5, t.y + 10, pal::ink);
                r_->rect(t.x - w / 2 - 3, t.y - 7, t.x + w / 2 + 3, t.y + 8, pal::panel);
                r_->text(t.x - w / 2, t.y - 5, m.name, pal::ink, 1.5f);
                r_->line(c, t, 1, pal::ink);
                continue;
            }
            if (isWindow(m.name)) {
                r_->line(c - across * 10, c + across * 10, 4, pal::window);
                r_->label(c.x + across.x * 14 - 6, c.y + across.y * 14 - 5, windowShort(m.name), hex(0x8a6a00), 1.3f);
                continue;
            }
            if (m.name == "GameOver") {
                r_->disc(c, 9, pal::red);
                r_->line(c - P2{4, 4}, c + P2{4, 4}, 2.5f, pal::panel);
                r_->line(c - P2{4, -4}, c + P2{4, -4}, 2.5f, pal::panel);
                continue;
            }
            if (m.name == "Complet") {
                r_->rect(c.x - 7, c.y - 7, c.x + 7, c.y + 7, pal::complet);
                r_->text(c.x - 4, c.y - 5, "C", pal::panel, 1.4f);
                continue;
            }
            // What is left becomes a dot. The tests below are not exclusive: a later match
            // replaces colour and tag, so a name that contains "Hand" wins over a Racing_AI
            // prefix.
            Rgb col = pal::soft;
            std::string tag;
            if (m.name == "AITrainStart") col = pal::ai, tag = "go";
            if (m.name == "AITrainStop") col = pal::ai, tag = "halt";
            if (m.name == "BoatStart") col = pal::boat, tag = "boat";
            if (m.name == "PlaneStart") col = pal::plane, tag = "plane";
            if (m.name.rfind("Racing_AI", 0) == 0)
                col = pal::racer, tag = m.name == "Racing_AI_Speed_Decrese" ? "slow" : "race";
            if (m.name.find("Hand") != std::string::npos) col = pal::hand, tag = "hand";
            if (m.name == "SignalOn") col = pal::green, tag = "";
            r_->disc(c, 5, col);
            // Tags go to the left of the track, opposite the window labels.
            if (!tag.empty()) r_->label(c.x - across.x * 12 - 8, c.y - across.y * 12 - 5, tag, col, 1.2f);
        }
    }

    void signals() {
        const TrackPath* m = mainLine();
        if (!m) return;
        for (auto& s : level_.signals) {
            P2 base = to(m->pointAt(s.at)), c = base + rightOn(*m, s.at) * (s.side * 16.0f);
            r_->line(base, c, 2, pal::ink);
            r_->disc(c, 8, pal::ink);
            r_->disc(c, 6, s.green ? pal::green : pal::red);
            r_->label(c.x + 10, c.y - 14, s.id, pal::ink, 1.4f);
            if (s.warn > 0) {
                // s.warn is a distance back from the signal: a signal at 1200 with a warning of
                // 300 has its triangle at 900, on the same side of the track.
                P2 w = to(m->pointAt(s.at - s.warn)) + rightOn(*m, s.at - s.warn) * (s.side * 16.0f);
                r_->convex({{w.x, w.y - 8}, {w.x + 8, w.y + 6}, {w.x - 8, w.y + 6}}, pal::warn);
                r_->text(w.x - 1, w.y - 3, "!", pal::ink, 1.2f);
                // The hint cross lies on the track itself, level with the warning.
                if (s.hint) {
                    P2 h = to(m->pointAt(s.at - s.warn));
                    r_->line(h - P2{9, 9}, h + P2{9, 9}, 3, pal::ink);
                    r_->line(h - P2{9, -9}, h + P2{9, -9}, 3, pal::ink);
                }
            }
        }
    }

    void ends() {
        const TrackPath* m = mainLine();
        if (!m) return;
        // A negative endAt stands for 20 m before the end of the main line, and for its start when
        // the line is shorter than that.
        float e = level_.endAt >= 0 ? level_.endAt : std::max(0.0f, m->length() - 20);
        P2 c = to(m->pointAt(e)), across = rightOn(*m, e);
        // A chequered bar across the line.
        for (int k = -3; k < 3; ++k) {
            P2 a = c + across * (k * 5.0f), b = c + across * ((k + 1) * 5.0f);
            r_->line(a, b, 8, k % 2 == 0 ? pal::ink : pal::panel);
        }
        P2 t = c + across * 24;
        r_->label(t.x, t.y - 6, "end", pal::ink, 1.5f);
        P2 stop = to(m->pointAt(m->length()));
        r_->line(stop - across * 9, stop + across * 9, 6, pal::buffer);
    }

    // ---- 3. the legend ------------------------------------------------------------------

    void legend() {
        float x0 = static_cast<float>(planW_), W = static_cast<float>(kLegendW);
        r_->rect(x0, 0, x0 + W, static_cast<float>(r_->height()), pal::panel);
        r_->rect(x0, 0, x0 + 2, static_cast<float>(r_->height()), hex(0xc9cfbd));
        float x = x0 + 22, y = 22;
        // The file name stands in for a missing title.
        std::string title = level_.title.empty() ? level_.file : level_.title;
        r_->text(x, y, title, pal::ink, 2.4f);
        y += 30;
        const TrackPath* m = mainLine();
        int stops = 0;
        for (auto& s : level_.stations) stops += s.stop ? 1 : 0;
        char buf[160];
        // 150 seconds are shown as 2:30. snprintf cuts a long route code at the size of buf.
        std::snprintf(buf, sizeof buf, "route %s   time limit %d:%02d", level_.route.c_str(), level_.timer / 60,
                      level_.timer % 60);
        r_->text(x, y, buf, pal::soft, 1.6f);
        y += 20;
        std::snprintf(buf, sizeof buf, "line %s   %d stop%s   %zu signal%s", metres(m ? m->length() : 0).c_str(), stops,
                      stops == 1 ? "" : "s", level_.signals.size(), level_.signals.size() == 1 ? "" : "s");
        r_->text(x, y, buf, pal::soft, 1.6f);
        y += 34;

        // Draws one entry and moves y on, so the order of the calls is the order on the page. The
        // symbol is drawn around the point it receives, and `auto&&` lets each entry pass its own
        // lambda.
        auto row = [&](const std::string& text, auto&& symbol) {
            symbol(P2{x + 16, y + 7});
            r_->text(x + 42, y, text, pal::ink, 1.6f);
            y += 27;
        };
        // Makes a symbol for lines that differ in colour and width alone. c and w are captured by
        // value because the returned lambda runs after this call has ended.
        auto seg = [&](Rgb c, float w) { return [this, c, w](P2 p) { r_->line(p - P2{14, 0}, p + P2{14, 0}, w, c); }; };
        row("the route (main line)", [&](P2 p) {
            r_->line(p - P2{14, 0}, p + P2{14, 0}, 7, pal::main);
            r_->line(p - P2{14, 0}, p + P2{14, 0}, 1.5f, pal::rail);
        });
        row("siding: the branch not taken", [&](P2 p) {
            r_->line(p - P2{14, 0}, p + P2{10, 0}, 6, pal::siding);
            r_->line(p + P2{12, -8}, p + P2{12, 8}, 5, pal::buffer);
        });
        row("junction and its turn", [&](P2 p) {
            r_->convex({{p.x, p.y - 10}, {p.x + 10, p.y}, {p.x, p.y + 10}, {p.x - 10, p.y}}, pal::siding);
            r_->convex({{p.x, p.y - 5}, {p.x + 5, p.y}, {p.x, p.y + 5}, {p.x - 5, p.y}}, pal::panel);
        });
        row("turn window open / close", [&](P2 p) { r_->line(p - P2{0, 10}, p + P2{0, 10}, 4, pal::window); });
        row("turn or signal warning", [&](P2 p) {
            r_->convex({{p.x, p.y - 8}, {p.x + 8, p.y + 6}, {p.x - 8, p.y + 6}}, pal::warn);
        });
        row("signal: red / starts green", [&](P2 p) {
            r_->disc(p - P2{8, 0}, 7, pal::red);
            r_->disc(p + P2{8, 0}, 7, pal::green);
        });
        row("speed board (limit)", [&](P2 p) {
            r_->rect(p.x - 14, p.y - 9, p.x + 14, p.y + 10, pal::ink);
            r_->rect(p.x - 12, p.y - 7, p.x + 12, p.y + 8, pal::panel);
            r_->text(p.x - 9, p.y - 5, "120", pal::ink, 1.3f);
        });
        row("minimum speed from here", [&](P2 p) {
            r_->rect(p.x - 14, p.y - 8, p.x + 14, p.y + 9, pal::minSpeed);
            r_->text(p.x - 11, p.y - 5, ">40", pal::panel, 1.3f);
        });
        row("station stop / passing", [&](P2 p) {
            r_->line(p - P2{14, 4}, p + P2{0, -4}, 6, pal::station);
            r_->line(p + P2{4, 4}, p + P2{14, 4}, 3, pal::stationEdge);
        });
        row("tunnel", seg(pal::tunnel, 14));
        row("level crossing (first-signal hint)", [&](P2 p) {
            r_->line(p - P2{8, 8}, p + P2{8, 8}, 3, pal::ink);
            r_->line(p - P2{8, -8}, p + P2{8, -8}, 3, pal::ink);
        });
        row("computer train and its path", seg(pal::ai, 4));
        row("racing opponent", seg(pal::racer, 4));
        row("boat / aircraft", [&](P2 p) {
            r_->dashed({p - P2{14, 4}, p + P2{14, -4}}, 3, pal::boat, 7, 4);
            r_->dashed({p - P2{14, -4}, p + P2{14, 4}}, 3, pal::plane, 3, 4);
        });
        row("GameOver marker", [&](P2 p) {
            r_->disc(p, 9, pal::red);
            r_->line(p - P2{4, 4}, p + P2{4, 4}, 2.5f, pal::panel);
            r_->line(p - P2{4, -4}, p + P2{4, -4}, 2.5f, pal::panel);
        });
        row("Complet: the next stop ends it",
            [&](P2 p) { r_->rect(p.x - 7, p.y - 7, p.x + 7, p.y + 7, pal::complet); });
        row("start / end point", [&](P2 p) {
            r_->line(p - P2{14, 0}, p - P2{2, 0}, 10, pal::start);
            for (int k = 0; k < 4; ++k)
                r_->line(p + P2{4, -10 + k * 5.0f}, p + P2{4, -5 + k * 5.0f}, 7, k % 2 ? pal::panel : pal::ink);
        });
        row("other marker", [&](P2 p) { r_->disc(p, 5, pal::soft); });
        y += 8;
        // The markers that drive the journey, counted.
        std::map<std::string, int> count;
        // A marker can add to more than one count, and window markers that carry STOP_TURN are
        // left out. A kind that does not occur has no entry and so no line; the map lists the
        // others alphabetically.
        for (auto& mk : level_.markers) {
            if (isSpeedBoard(mk.name)) ++count["speed boards"];
            if (has(mk, "Min_SpeedLimit")) ++count["minimum-speed markers"];
            if (isWindow(mk.name) && !has(mk, "STOP_TURN")) ++count["window markers"];
        }
        for (auto& [k, v] : count) {
            r_->text(x, y, std::to_string(v) + " " + k, pal::soft, 1.5f);
            y += 18;
        }
    }

    const LevelDef& level_;
    TrackNet net_;
    std::unique_ptr<Raster> r_;
    // Starts inside out, so the first included point sets all four and bounds() can tell whether
    // there was one.
    float minX_ = 1e30f, maxX_ = -1e30f, minZ_ = 1e30f, maxZ_ = -1e30f;
    // scale_ is pixels per metre, offX_ and offY_ are the pixel position of the plan's top left
    // corner, and cos_ and sin_ describe the turn. The defaults mean no turn.
    float scale_ = 1, offX_ = 0, offY_ = 0, step_ = 100, cos_ = 1, sin_ = 0;
    int planW_ = 0;
};

// Callback for the PNG writer; ctx is the target vector. It appends, so the result is right
// whether the data comes in one piece or several.
void writeToVector(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
    auto* p = static_cast<std::uint8_t*>(data);
    v->insert(v->end(), p, p + size);
}

}  // namespace

// Widths below 900 are raised to it: the legend takes 380 and the margins 120, which leaves 400
// for the track.
PlanImage drawLevelPlan(const LevelDef& level, int width) {
    return Plan(level, std::max(width, 900)).draw();
}

// ---- 4. PNG and the command -----------------------------------------------------------------

bool writePng(const PlanImage& image, const std::string& path, std::string& error,
              const NamedOutputFile::Options& options) {
    std::vector<std::uint8_t> png;
    // Four channels per pixel with rows of width * 4 bytes, the layout that Raster::image()
    // produces.
    if (!stbi_write_png_to_func(writeToVector, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        error = path + ": the picture could not be encoded";
        return false;
    }
    // The string serves as a byte container here; built from a range, it keeps zero bytes.
    if (!NamedOutputFile::write(path, std::string(png.begin(), png.end()), options, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Returns 0 when the plan was written and 2 for any refusal or failure. Messages about problems go
// to err, and out gets its one line after success.
int runLevelsDraw(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::vector<std::string>& guarded) {
    std::string file, outPath;
    NamedOutputFile::Options options;
    options.guarded = guarded;
    int width = 1800;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last fails the test on i + 1 and ends up as an
        // unknown option further down.
        if (a == "--out" && i + 1 < args.size()) {
            if (!outPath.empty()) {
                err << "mainline levels draw: --out is given twice; name one\n";
                return 2;
            }
            outPath = args[++i];
        } else if (a == "--force") {
            options.force = true;
        } else if (a == "--width" && i + 1 < args.size()) {
            // Text that is not a number becomes 0 and is refused by the range check.
            width = std::atoi(args[++i].c_str());
            if (width < 900 || width > 8000) {
                err << "mainline levels draw: --width takes 900 to 8000 pixels\n";
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            err << "mainline levels draw: unknown option '" << a << "' (use --out FILE.png [--width N])\n";
            return 2;
        } else if (file.empty()) {
            file = a;
        } else {
            err << "mainline levels draw: one level file at a time ('" << a << "' is extra)\n";
            return 2;
        }
    }
    if (file.empty() || outPath.empty()) {
        err << "usage: mainline levels draw FILE --out FILE.png [--width N] [--force]\n";
        return 2;
    }
    // Refused before the drawing, which takes a while.
    if (std::string why = NamedOutputFile::check(outPath, options); !why.empty()) {
        err << "mainline levels draw: " << outPath << ": " << why << "\n";
        return 2;
    }
    std::vector<std::string> errors;
    // An empty result means the level could not be loaded; the reasons are in errors and are
    // printed one per line.
    auto level = loadLevelFile(file, errors);
    if (!level) {
        for (auto& e : errors) err << e << "\n";
        return 2;
    }
    PlanImage img = drawLevelPlan(*level, width);
    std::string error;
    if (!writePng(img, outPath, error, options)) {
        err << "mainline levels draw: " << error << "\n";
        return 2;
    }
    out << outPath << ": " << img.width << " x " << img.height << " plan of " << file << "\n";
    return 0;
}

}  // namespace ml::levels
