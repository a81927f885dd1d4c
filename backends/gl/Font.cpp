/*
 * Reads UTF-8 text and bakes a TrueType file into a one-channel atlas with a table of glyph boxes.
 * Loading fills the atlas, the table and the ascent; lookup and measuring then need the table
 * alone, so they go on working after the atlas is released. Sizes stay in baked pixels until a
 * caller scales them.
 */
#include "backends/gl/Font.h"

#include <cstdio>
#include <fstream>
#include <iterator>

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

// The caller must pass i below the string's length. Each call moves i on by at least one byte, so
// a loop over damaged text still ends.
std::uint32_t nextCodepoint(const std::string& s, std::size_t& i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return ++i, c;
    int extra = (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + 0) {
        ++i;
        return 0xfffd;
    }
    // The mask drops the length bits of the lead byte. For E2 82 B9, extra is 2 and the mask 0x0f:
    // cp goes from 2 to 0x82 to 0x20b9.
    std::uint32_t cp = c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        // A bad continuation byte uses up the lead byte alone, so the next call starts at the byte
        // after it.
        if (i + k >= s.size() || (b(i + k) & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (b(i + k) & 0x3f);
    }
    i += extra + 1;
    return cp;
}

bool Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the font file " + path + " (install fonts-dejavu-core or pass another .ttf path)";
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // stb_truetype keeps pointing into ttf, so the buffer must live until the last use of info
    // below.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "the file " + path + " is not a TrueType font";
        return false;
    }
    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        error = "font atlas could not be started";
        return false;
    }
    struct Range {
        int first, count;
    };
    // The web build ships a subset of the font with these glyphs only (app/web/CMakeLists.txt).
    const Range ranges[] = {{32, 95}, {160, 96}, {0x2022, 1}, {0x2013, 2}, {0x2190, 4}, {0x2605, 2}, {0x20b9, 1}};
    std::vector<stbtt_packedchar> packed;
    for (auto r : ranges) {
        packed.assign(static_cast<std::size_t>(r.count), {});
        stbtt_PackSetOversampling(&pc, 1, 1);
        // A range that does not pack completely is left out of the table, and its characters then
        // fall back to '?'.
        if (!stbtt_PackFontRange(&pc, ttf.data(), 0, kBakedSize, r.first, r.count, packed.data())) continue;
        for (int k = 0; k < r.count; ++k) {
            const auto& p = packed[static_cast<std::size_t>(k)];
            float inv = 1.0f / kAtlasSize;
            glyphs_[static_cast<std::uint32_t>(r.first + k)] = {p.x0 * inv, p.y0 * inv, p.x1 * inv, p.y1 * inv,
                                                                p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
        }
    }
    stbtt_PackEnd(&pc);
    // The solid block sits in the bottom-right corner, which the packer (filling from the top) never reaches.
    for (int y = kAtlasSize - 4; y < kAtlasSize; ++y)
        for (int x = kAtlasSize - 4; x < kAtlasSize; ++x) atlas_[static_cast<std::size_t>(y) * kAtlasSize + x] = 255;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = asc * stbtt_ScaleForPixelHeight(&info, kBakedSize);
    return !glyphs_.empty() || (error = "no glyphs could be baked from " + path, false);
}

// Null comes back only when '?' is missing as well.
const Glyph* Font::glyph(std::uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it != glyphs_.end() ? &it->second : nullptr;
}

// The sum of the advances, without kerning. At size 28 the factor is 28 / 56, so an advance of 30
// adds 15.
float Font::measure(const std::string& s, float size) const {
    float w = 0, k = size / kBakedSize;
    for (std::size_t i = 0; i < s.size();)
        if (const Glyph* g = glyph(nextCodepoint(s, i))) w += g->advance * k;
    return w;
}

}  // namespace ml::gl
