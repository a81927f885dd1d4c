#pragma once
// A font atlas baked from a TrueType file with stb_truetype. The atlas is one
// channel (coverage); its bottom-right 4×4 texels are solid so shapes can share it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ml::gl {

struct Glyph {
    float u0, v0, u1, v1;      // atlas coordinates
    float x0, y0, x1, y1;      // quad relative to the pen at the baseline, in baked pixels
    float advance;             // in baked pixels
};

class Font {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakedSize = 56;  // pixel height the glyphs are baked at

    // False (with the reason in error) when the file cannot be read or is not a font.
    bool load(const std::string& path, std::string& error);
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // Once the atlas is on the GPU the glyph table is all that is needed.
    void releaseAtlas() { std::vector<std::uint8_t>().swap(atlas_); }
    const Glyph* glyph(std::uint32_t codepoint) const;
    float ascent() const { return ascent_; }  // baked pixels above the baseline
    // Width of a plain UTF-8 string at the given size.
    float measure(const std::string& utf8, float size) const;
    static float solidU() { return (kAtlasSize - 2.0f) / kAtlasSize; }
    static float solidV() { return (kAtlasSize - 2.0f) / kAtlasSize; }

private:
    std::vector<std::uint8_t> atlas_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    float ascent_ = 0;
};

// Next code point of a UTF-8 string; invalid bytes read as U+FFFD.
std::uint32_t nextCodepoint(const std::string& s, std::size_t& i);

}  // namespace ml::gl
