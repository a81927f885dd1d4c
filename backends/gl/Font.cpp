/*
 * Turns text into glyphs that can be drawn: picks a face for a code point, maps a run of code
 * points to glyph ids with advances, and bakes each glyph's coverage into one shared atlas.
 * Nothing works before load() has succeeded, since it sets up the Latin face, whose scale the
 * other faces are fitted to, and the blank atlas. After that, text passes through faceFor(),
 * shape() and glyph(), and takeDirtyRows() tells the owner of the texture what to upload. Faces of
 * other scripts open on demand, and each change of faces takes a new generation number so that
 * kept layouts are redone.
 */
#include "backends/gl/Font.h"

#include "backends/gl/ShapingEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>

#include "platform/NamedInputFile.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ml::gl {

namespace {

std::uint64_t gGenerations = 0;  // shared by every font, so that no two fonts' generations meet

constexpr int kPad = 2;                     // empty texels around each glyph, so mipmaps don't bleed
constexpr std::size_t kMaxFontBytes = 16u << 20;  // no font of ours is near this

// The faces' pixels per em follow the Latin face's; these scripts read better a little larger.
float scriptZoom(Script s) { return s == Script::Devanagari ? 1.1f : s == Script::Arabic ? 1.15f : 1.0f; }

// Anything but Devanagari gets the Arabic file, Latin included, so callers pass only those two
// scripts.
const char* fileNameOf(Script s) {
    return s == Script::Devanagari ? "NotoSansDevanagari-Regular.ttf" : "NotoNaskhArabic-Regular.ttf";
}

#if defined(__EMSCRIPTEN__)
// Fonts of other scripts are fetched beside the page the first time they are needed, so an
// English visit never downloads them.
void fetchDone(const char*) {}
void fetchFailed(const char* path) { std::fprintf(stderr, "font %s could not be fetched\n", path); }
#endif

}  // namespace

// stb's font info points into `ttf` instead of copying it, so the bytes must stay unchanged for as
// long as the face lives. A copy would point into the other's bytes and remove the same shaper
// face twice, hence no copying.
struct Font::Face {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    int shaper = -1;  // its number in the shaping engine, once it has been given there
    float scale = 1;  // baked pixels per font unit
    int upem = 1000;
    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() { ShapingEngine::instance().removeFace(shaper); }
};

// Spaces, ASCII digits and common punctuation count as Latin here; faceFor() decides whether they
// stay with the script before them.
Script scriptOf(std::uint32_t c) {
    if ((c >= 0x0900 && c <= 0x097f) || (c >= 0xa8e0 && c <= 0xa8ff) || (c >= 0x1cd0 && c <= 0x1cff))
        return Script::Devanagari;
    if ((c >= 0x0600 && c <= 0x06ff) || (c >= 0x0750 && c <= 0x077f) || (c >= 0x08a0 && c <= 0x08ff) ||
        (c >= 0xfb50 && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff))
        return Script::Arabic;
    return Script::Latin;
}

// Needs i < s.size() and moves i on by at least one byte, so a loop over the string ends. For E0
// A4 B9, extra is 2, the lead byte gives 0, then 0x24, then (0x24 << 6) | 0x39 = U+0939.
std::uint32_t nextCodepoint(const std::string& s, std::size_t& i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return ++i, c;
    int extra = (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
    // i + extra is the index of the last continuation byte, so it must lie inside the string.
    if (extra < 0 || i + extra >= s.size() + 0) {
        ++i;
        return 0xfffd;
    }
    std::uint32_t cp = c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (b(i + k) & 0xc0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read afresh:
            // C3 41 gives U+FFFD, then 'A'.
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (b(i + k) & 0x3f);
    }
    i += extra + 1;
    return cp;
}

// Defined here, where Face is complete, because the vector of unique_ptr<Face> needs that to
// destroy its elements.
Font::Font() = default;
Font::~Font() = default;

std::string Font::scriptFontPath(Script s) {
#if defined(__EMSCRIPTEN__)
    return std::string("/fonts/") + fileNameOf(s);
#else
    return std::string("/usr/share/fonts/truetype/noto/") + fileNameOf(s);
#endif
}

bool Font::openFace(Face& f, const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> bytes = NamedInputFile::read(path, kMaxFontBytes, why);
    if (!bytes || bytes->empty()) {
        error = "cannot open the font file " + path;
        return false;
    }
    f.ttf.assign(bytes->begin(), bytes->end());
    if (f.ttf.empty() || !stbtt_InitFont(&f.info, f.ttf.data(), stbtt_GetFontOffsetForIndex(f.ttf.data(), 0))) {
        error = "the file " + path + " is not a TrueType font";
        return false;
    }
    // unitsPerEm, at byte 18 of the head table. At least 1, because ensureScriptFace() divides by
    // it.
    f.upem = std::max(1, static_cast<int>(ttUSHORT(f.ttf.data() + f.info.head + 18)));
    return true;
}

// On failure no face is left, so faceFor() then gives -1 and glyph() null.
bool Font::load(const std::string& path, std::string& error) {
    faces_.clear();
    glyphs_.clear();
    scriptFace_[0] = kLatinFace;
    scriptFace_[1] = scriptFace_[2] = -1;
    auto latin = std::make_unique<Face>();
    if (!openFace(*latin, path, error)) {
        // Matches the start of openFace()'s message for an unreadable file; change the two
        // together.
        if (error.rfind("cannot open", 0) == 0) error += " (install fonts-dejavu-core or pass another .ttf path)";
        return false;
    }
    latin->scale = stbtt_ScaleForPixelHeight(&latin->info, kBakedSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&latin->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * latin->scale;
    faces_.push_back(std::move(latin));
    generation_ = ++gGenerations;
    if (const char* s = std::getenv("MAINLINE_TEXT_SHAPING")) shaping = std::strcmp(s, "off") != 0;

    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    shelfX_ = shelfY_ = shelfH_ = 0;
    // The solid block sits in the bottom-right corner, which the shelves (filling from the top) never reach.
    for (int y = kAtlasSize - 4; y < kAtlasSize; ++y)
        for (int x = kAtlasSize - 4; x < kAtlasSize; ++x) atlas_[static_cast<std::size_t>(y) * kAtlasSize + x] = 255;
    // The whole atlas counts as changed, so the first takeDirtyRows() covers the solid block too.
    dirtyFrom_ = 0;
    dirtyTo_ = kAtlasSize;
    if (!glyph('A')) return error = "no glyphs could be drawn from " + path, false;
    return true;
}

// A slot holds a face index, -1 before the first try, or -2 while the web build fetches the file.
// A file that cannot be opened puts the Latin face in the slot, so it is not tried again until the
// next load().
int Font::ensureScriptFace(Script s) {
    int& slot = scriptFace_[static_cast<int>(s)];
    if (slot >= 0) return slot;
    std::string path = scriptFontPath(s), error;
#if defined(__EMSCRIPTEN__)
    struct stat st{};
    // The file's appearance is the sign that the fetch has finished; fetchDone() does nothing, so
    // a later call has to look.
    if (stat(path.c_str(), &st) != 0) {
        if (slot == -1) {
            slot = -2;  // fetching
            mkdir("/fonts", 0755);
            std::string url = std::string("fonts/") + fileNameOf(s);
            emscripten_async_wget(url.c_str(), path.c_str(), fetchDone, fetchFailed);
        }
        return -1;
    }
#endif
    auto f = std::make_unique<Face>();
    if (!openFace(*f, path, error)) {
        std::fprintf(stderr, "%s: that script's text falls back to the Latin font\n", error.c_str());
        slot = kLatinFace;
        generation_ = ++gGenerations;
        return slot;
    }
    const Face& latin = *faces_[kLatinFace];
    // Gives both faces the same em size in pixels, then the zoom. With a Latin em of 2048 units
    // and a Devanagari em of 1000, the factor is 2.048 × 1.1, about 2.25 times the Latin scale.
    f->scale = latin.scale * static_cast<float>(latin.upem) / static_cast<float>(f->upem) * scriptZoom(s);
    faces_.push_back(std::move(f));
    slot = static_cast<int>(faces_.size()) - 1;
    generation_ = ++gGenerations;
    return slot;
}

bool Font::fetching() const {
    for (int slot : scriptFace_)
        if (slot == -2) return true;
    return ShapingEngine::instance().loading();
}

void Font::retryFetches() {
    // Only scripts already being fetched are looked at, so this never starts loading one that no
    // text has asked for.
    for (Script s : {Script::Devanagari, Script::Arabic})
        if (scriptFace_[static_cast<int>(s)] == -2) ensureScriptFace(s);
}

bool Font::hasGlyph(int face, std::uint32_t cp) const {
    return face >= 0 && face < static_cast<int>(faces_.size()) &&
           stbtt_FindGlyphIndex(&faces_[static_cast<std::size_t>(face)]->info, static_cast<int>(cp)) != 0;
}

// Gives -1 with no font loaded or while the script's face is being fetched; shape() and glyph()
// take that as nothing to draw. A space between two Hindi words stays in the Devanagari face if it
// has one, which keeps the run whole, while Latin letters always go to the Latin face.
int Font::faceFor(std::uint32_t cp, int previous) {
    if (faces_.empty()) return -1;
    Script s = scriptOf(cp);
    if (s != Script::Latin) return ensureScriptFace(s);
    bool latinLetter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0xc0 && cp <= 0x24f);
    if (!latinLetter && previous > kLatinFace && hasGlyph(previous, cp)) return previous;
    return kLatinFace;
}

std::vector<ShapedGlyph> Font::shape(int face, const std::vector<std::uint32_t>& cps, std::size_t begin,
                                     std::size_t end, bool rtl) {
    std::vector<ShapedGlyph> out;
    if (face < 0 || face >= static_cast<int>(faces_.size()) || begin >= end) return out;
    Face& f = *faces_[static_cast<std::size_t>(face)];
    Script s = Script::Latin;
    // The first code point that is not Latin decides the script of the whole run.
    for (std::size_t i = begin; i < end && s == Script::Latin; ++i) s = scriptOf(cps[i]);
    // Latin text needs no shaper: one glyph a letter, as it always was drawn.
    if (!shaping || s == Script::Latin) {
        for (std::size_t i = begin; i < end; ++i) {
            int id = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cps[i]));
            int adv = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&f.info, id, &adv, &lsb);
            out.push_back({face, static_cast<std::uint32_t>(id), static_cast<float>(adv) * f.scale, 0, 0,
                           static_cast<std::uint32_t>(i)});
        }
        return out;
    }
    ShapingEngine& engine = ShapingEngine::instance();
    // Handed over once the engine is ready; until then shaper stays -1 and the next call tries
    // again.
    if (f.shaper < 0 && engine.ready()) f.shaper = engine.addFace(f.ttf);
    // dy changes sign because the shaper's y points up and the glyph quads' y points down.
    for (const EngineGlyph& g : engine.shape(f.shaper, cps, begin, end, rtl, s))
        out.push_back({face, g.id, static_cast<float>(g.advance) * f.scale, static_cast<float>(g.dx) * f.scale,
                       -static_cast<float>(g.dy) * f.scale, g.cluster});
    return out;
}

// The pointer stays valid as more glyphs are added, since unordered_map does not move its
// elements, but load() clears them all.
const Glyph* Font::glyph(int face, std::uint32_t id) {
    if (face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
    // Face in the high half, glyph id in the low: face 1, id 5 is 0x100000005.
    std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | id;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Face& f = *faces_[static_cast<std::size_t>(face)];
    int gid = static_cast<int>(id), x0 = 0, y0 = 0, x1 = 0, y1 = 0, adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, gid, &adv, &lsb);
    stbtt_GetGlyphBitmapBox(&f.info, gid, f.scale, f.scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w + 2 * kPad > kAtlasSize) return nullptr;
    // Glyphs fill shelves from left to right. A first glyph of 30×40 lands at (2, 2) and leaves
    // shelfX_ at 32 and shelfH_ at 42, so the next one starts at x = 34.
    if (shelfX_ + w + kPad > kAtlasSize) {  // next shelf
        shelfY_ += shelfH_ + kPad;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    // The last rows stay free for the solid block.
    if (shelfY_ + h + kPad > kAtlasSize - 6) return nullptr;
    int px = shelfX_ + kPad, py = shelfY_ + kPad;
    // A glyph without ink, such as a space, takes no room but is still cached for its advance.
    if (w > 0 && h > 0) {
        stbtt_MakeGlyphBitmap(&f.info, &atlas_[static_cast<std::size_t>(py) * kAtlasSize + px], w, h, kAtlasSize,
                              f.scale, f.scale, gid);
        dirtyFrom_ = dirtyFrom_ < 0 ? py : std::min(dirtyFrom_, py);
        dirtyTo_ = std::max(dirtyTo_, py + h);
        shelfX_ += w + kPad;
        shelfH_ = std::max(shelfH_, h + kPad);
    }
    float inv = 1.0f / kAtlasSize;
    Glyph g{static_cast<float>(px) * inv,
            static_cast<float>(py) * inv,
            static_cast<float>(px + w) * inv,
            static_cast<float>(py + h) * inv,
            static_cast<float>(x0),
            static_cast<float>(y0),
            static_cast<float>(x1),
            static_cast<float>(y1),
            static_cast<float>(adv) * f.scale};
    return &glyphs_.emplace(key, g).first->second;
}

const Glyph* Font::glyph(std::uint32_t cp) {
    if (faces_.empty()) return nullptr;
    int id = stbtt_FindGlyphIndex(&faces_[kLatinFace]->info, static_cast<int>(cp));
    // Index 0 is the font's missing-glyph entry.
    if (id == 0) id = stbtt_FindGlyphIndex(&faces_[kLatinFace]->info, '?');
    return glyph(kLatinFace, static_cast<std::uint32_t>(id));
}

// Hands the rows over once and forgets them, so the caller must upload them. The range is
// half-open: a glyph 40 high at row 2 gives first 2, count 40.
bool Font::takeDirtyRows(int& first, int& count) {
    if (dirtyFrom_ < 0) return false;
    first = dirtyFrom_;
    count = std::min(dirtyTo_, kAtlasSize) - dirtyFrom_;
    dirtyFrom_ = dirtyTo_ = -1;
    return count > 0;
}

}  // namespace ml::gl
