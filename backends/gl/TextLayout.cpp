/*
 * Turns tagged text into placed glyphs. The string is split into paragraphs, resolve gives their
 * code points a direction level and a face, and layNow breaks lines on the advances in reading
 * order, then reorders and shapes each line's runs again for drawing. TextLayout::lay puts a
 * program-wide cache in front of this, measure reports the totals of the same layout, and ink
 * samples the first line's glyphs from the font atlas into rows of pixels.
 */
#include "backends/gl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "backends/gl/ShapingEngine.h"
#include "platform/ui/RichText.h"

namespace ml::gl {

namespace {

struct Style {
    float size;
    Color color;
    bool bold, italic;
};

// Marks a code point that has no face yet. It must be replaced before runsOf, which drops negative
// faces and would lose the character.
constexpr int kUndecided = -3;

// Digits, spaces and ASCII punctuation fail this test, which leaves them free to join a
// neighbour's face.
bool latinLetter(std::uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xc0 && c <= 0x24f);
}

// One paragraph: its code points, their styles, bidi levels and faces.
struct Paragraph {
    // The four vectors run in step, one entry per code point; style holds an index into layNow's
    // list of styles, and an odd level reads right to left.
    std::vector<std::uint32_t> cps;
    std::vector<int> style, face;
    std::vector<std::uint8_t> level;
    bool rtl = false;
};

void resolve(Font& font, Paragraph& p) {
    std::size_t n = p.cps.size();
    p.level.assign(n, 0);
    // Text with nothing right to left in it is one left-to-right run: no bidi pass needed.
    bool bidi = false;
    for (std::uint32_t c : p.cps) bidi = bidi || needsBidi(c);
    // When the bidi pass reports failure the levels go back to zero, so the text is laid out in
    // its stored order.
    if (font.shaping && bidi && !ShapingEngine::instance().levels(p.cps, p.level, p.rtl)) p.level.assign(n, 0);
    // Letters pick their script's face; spaces, digits and marks join a neighbouring face that has them.
    p.face.assign(n, kUndecided);
    for (std::size_t i = 0; i < n; ++i) {
        if (scriptOf(p.cps[i]) != Script::Latin)
            p.face[i] = font.faceFor(p.cps[i], -1);
        else if (latinLetter(p.cps[i]))
            p.face[i] = Font::kLatinFace;
    }
    // This pass writes as it goes, so a settled code point can serve the next one: after an Urdu
    // word, a space takes the Urdu face if that has a space, and a digit after it then sees the
    // Urdu face in front of it.
    for (std::size_t i = 0; i < n; ++i) {
        if (p.face[i] != kUndecided) continue;
        int before = -1, after = -1;
        for (std::size_t k = i; k-- > 0;)
            if (p.face[k] != kUndecided) {
                before = p.face[k];
                break;
            }
        for (std::size_t k = i + 1; k < n; ++k)
            if (p.face[k] != kUndecided) {
                after = p.face[k];
                break;
            }
        int f = Font::kLatinFace;
        // The face in front wins over the one behind. The one behind is tried just when the one in
        // front is Latin, loading or absent; if neither fits, the Latin face is used.
        if (before > Font::kLatinFace && font.hasGlyph(before, p.cps[i]))
            f = before;
        else if (after > Font::kLatinFace && font.hasGlyph(after, p.cps[i]) && before <= Font::kLatinFace)
            f = after;
        p.face[i] = f;
    }
}

// A half-open range of code points in one paragraph, shaped in a single call.
struct Run {
    std::size_t begin, end;
    int face;
    std::uint8_t level;
};

// Runs of one face and one level in [begin, end); code points whose face is still loading are left out.
std::vector<Run> runsOf(const Paragraph& p, std::size_t begin, std::size_t end) {
    std::vector<Run> runs;
    for (std::size_t i = begin; i < end;) {
        std::size_t j = i + 1;
        while (j < end && p.face[j] == p.face[i] && p.level[j] == p.level[i]) ++j;
        if (p.face[i] >= 0) runs.push_back({i, j, p.face[i], p.level[i]});
        i = j;
    }
    return runs;
}

// Reverses every stretch of runs at or above each level, from the highest down to the lowest odd one.
void visualOrder(std::vector<Run>& runs) {
    if (runs.empty()) return;
    std::uint8_t high = 0, lowOdd = 255;
    for (const Run& r : runs) {
        high = std::max(high, r.level);
        if (r.level % 2) lowOdd = std::min(lowOdd, r.level);
    }
    // With levels 0 1 2 1 0 for runs A B C D E, level 2 reverses C alone and level 1 reverses B C
    // D, giving A D C B E. Without an odd level lowOdd stays 255 and nothing moves. The order
    // inside a run is left to the shaper.
    for (int lv = high; lv >= lowOdd && lv > 0; --lv)
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].level < lv) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].level >= lv) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
}

}  // namespace

namespace {

// Labels are drawn every frame and mostly stay the same: their layouts are kept, keyed by
// everything that shapes them, and all dropped now and then.
std::unordered_map<std::string, LaidText>& laidCache() {
    static std::unordered_map<std::string, LaidText> cache;
    return cache;
}

// Appends the raw bytes of a value, so T must be plain data without padding; stray padding bytes
// would make equal values give different keys.
template <typename T>
void addBytes(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

LaidText layNow(Font& font, const std::string& rich, float size, Color col, bool bold, float maxWidth, float zoom);

}  // namespace

LaidText TextLayout::lay(Font& font, const std::string& rich, float size, Color col, bool bold, float maxWidth,
                         float zoom) {
    std::string key;
    key.reserve(rich.size() + 48);
    // The generation is part of the key, so layouts made under an earlier one stop matching. The
    // fixed-size fields come first and the text last, which keeps the two from running into each
    // other.
    addBytes(key, font.generation());
    addBytes(key, font.shaping);
    addBytes(key, size);
    addBytes(key, col);
    addBytes(key, bold);
    addBytes(key, maxWidth);
    addBytes(key, zoom);
    key += rich;
    auto& cache = laidCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    LaidText t = layNow(font, rich, size, col, bold, maxWidth, zoom);
    // Text still waiting for its face is laid out again next time.
    if (!font.fetching()) {
        // The size is tested before adding, so the cache peaks at 2049 entries and the next new
        // text starts it again from one.
        if (cache.size() > 2048) cache.clear();
        cache.emplace(std::move(key), t);
    }
    return t;
}

namespace {

LaidText layNow(Font& font, const std::string& rich, float size, Color col, bool bold, float maxWidth, float zoom) {
    LaidText out;
    std::vector<Style> styles;
    // Starting with one paragraph gives empty text one blank line with a height.
    std::vector<Paragraph> paras(1);
    for (const TextRun& run : parseRichText(rich)) {
        float s = (run.size > 0 ? run.size : size) * zoom;
        // A tag replaces the colour, but its alpha is multiplied by the base alpha, so fading a
        // label fades its tagged words too.
        Color c = run.color ? Color{run.color->r, run.color->g, run.color->b, run.color->a * col.a} : col;
        styles.push_back({s, c, run.bold || bold, run.italic});
        int st = static_cast<int>(styles.size()) - 1;
        for (std::size_t i = 0; i < run.text.size();) {
            std::uint32_t cp = nextCodepoint(run.text, i);
            if (cp == '\n') {
                paras.emplace_back();
                continue;
            }
            paras.back().cps.push_back(cp);
            paras.back().style.push_back(st);
        }
    }
    const float kBaked = Font::kBakedSize;
    for (Paragraph& p : paras) {
        resolve(font, p);
        std::size_t n = p.cps.size();
        // Logical advances, for wrapping.
        std::vector<float> adv(n, 0);
        // A glyph's advance is credited to the code point its cluster names. Several glyphs of one
        // cluster add up there, and code points merged into a ligature keep an advance of 0.
        for (const Run& r : runsOf(p, 0, n))
            for (const ShapedGlyph& g : font.shape(r.face, p.cps, r.begin, r.end, r.level % 2))
                if (g.cluster < n)
                    adv[g.cluster] += g.advance * styles[static_cast<std::size_t>(p.style[g.cluster])].size / kBaked;
        std::size_t start = 0;
        while (true) {
            float w = 0;
            std::size_t i = start, lastSpace = std::string::npos;
            for (; i < n; ++i) {
                if (p.cps[i] == ' ') lastSpace = i;
                // With maxWidth 100, a line at 96 and a next advance of 6, 102 passes 100.5 and
                // the line ends at its last space. A word with no space before it on its line is
                // not split and runs over.
                if (maxWidth > 0 && w + adv[i] > maxWidth + 0.5f && lastSpace != std::string::npos &&
                    lastSpace > start) {
                    i = lastSpace;
                    break;
                }
                w += adv[i];
            }
            LaidLine line;
            line.rightToLeft = p.rtl;
            float h = 0;
            for (std::size_t k = start; k < i; ++k) h = std::max(h, styles[static_cast<std::size_t>(p.style[k])].size);
            // The tallest size sets the line: 20 gives 23.6. An empty line has no sizes and falls
            // back on the base size.
            line.height = (h > 0 ? h : size * zoom) * 1.18f;
            // The line is shaped afresh because a break can cut a run in two, and joined letters
            // may change at the cut.
            std::vector<Run> runs = runsOf(p, start, i);
            visualOrder(runs);
            float x = 0;
            for (const Run& r : runs)
                for (const ShapedGlyph& g : font.shape(r.face, p.cps, r.begin, r.end, r.level % 2)) {
                    // A run holds at least one code point, so n is not zero here and n - 1 cannot
                    // wrap round.
                    const Style& st =
                        styles[static_cast<std::size_t>(p.style[std::min<std::size_t>(g.cluster, n - 1)])];
                    float k = st.size / kBaked;
                    line.glyphs.push_back(
                        {g.face, g.id, x + g.dx * k, g.dy * k, st.size, st.color, st.bold, st.italic});
                    x += g.advance * k;
                }
            line.width = x;
            out.width = std::max(out.width, x);
            out.height += line.height;
            out.lines.push_back(std::move(line));
            if (i >= n) break;
            // Steps over the space at the break, so it adds no width to either line.
            start = i + 1;
        }
    }
    return out;
}

}  // namespace

Ink TextLayout::ink(Font& font, const std::string& text, float pixels) {
    Ink out;
    LaidText t = lay(font, text, pixels, {}, false, 0);
    out.complete = !font.fetching();
    if (t.lines.empty()) return out;
    const LaidLine& line = t.lines[0];
    // The bitmap leaves half the text size free on the left and right. At 20 pixels it is 44 rows
    // high with the baseline at row 30.
    int w = static_cast<int>(std::ceil(line.width + pixels)), h = static_cast<int>(std::ceil(pixels * 2.2f));
    float baseline = pixels * 1.5f, half = pixels * 0.5f;
    std::vector<std::uint8_t> cov(static_cast<std::size_t>(w) * h, 0);
    const auto& atlas = font.atlas();
    const float n = Font::kAtlasSize;
    for (const LaidGlyph& lg : line.glyphs) {
        const Glyph* g = font.glyph(lg.face, lg.id);
        // Glyphs with an empty box, such as a space, have no ink, and would divide by zero below.
        if (!g || g->x1 <= g->x0 || g->y1 <= g->y0) continue;
        float k = lg.size / Font::kBakedSize;
        float qx0 = half + lg.x + g->x0 * k, qx1 = half + lg.x + g->x1 * k;
        float qy0 = baseline + lg.dy + g->y0 * k, qy1 = baseline + lg.dy + g->y1 * k;
        for (int y = std::max(0, static_cast<int>(qy0)); y < std::min(h, static_cast<int>(std::ceil(qy1))); ++y)
            for (int x = std::max(0, static_cast<int>(qx0)); x < std::min(w, static_cast<int>(std::ceil(qx1))); ++x) {
                // Samples at the pixel's centre, as a share of the glyph's box; centres outside
                // the box are skipped.
                float fu = (static_cast<float>(x) + 0.5f - qx0) / (qx1 - qx0),
                      fv = (static_cast<float>(y) + 0.5f - qy0) / (qy1 - qy0);
                if (fu < 0 || fu >= 1 || fv < 0 || fv >= 1) continue;
                int ax = static_cast<int>((g->u0 + fu * (g->u1 - g->u0)) * n),
                    ay = static_cast<int>((g->v0 + fv * (g->v1 - g->v0)) * n);
                std::uint8_t a = atlas[static_cast<std::size_t>(ay) * Font::kAtlasSize + ax];
                auto& c = cov[static_cast<std::size_t>(y) * w + x];
                // Keeping the larger coverage lets overlapping glyphs join, where overwriting
                // would let the empty corner of one box cut into its neighbour.
                c = std::max(c, a);
            }
    }
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            if (cov[static_cast<std::size_t>(y) * w + x] < 128) {
                ++x;
                continue;
            }
            int x0 = x;
            while (x < w && cov[static_cast<std::size_t>(y) * w + x] >= 128) ++x;
            out.spans.push_back({y, x0, x});
            top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x0), right = std::max(right, x);
        }
    if (out.spans.empty()) return out;
    for (InkSpan& s : out.spans) s.row -= top, s.x0 -= left, s.x1 -= left;
    // right is one past the last inked column, while bottom is the last inked row itself, hence
    // the 1 added to the height alone.
    out.width = right - left;
    out.height = bottom - top + 1;
    return out;
}

// Colour and weight do not change the advances, so the default ones measure bold text correctly
// too.
Vec2 TextLayout::measure(Font& font, const std::string& rich, float size, float maxWidth, float zoom) {
    LaidText t = lay(font, rich, size, {}, false, maxWidth, zoom);
    return {t.width, t.height};
}

}  // namespace ml::gl
