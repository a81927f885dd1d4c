#pragma once
// The game's fonts and their glyph atlas. A Latin face (the one passed to load) and, loaded the
// first time text of their script is asked for, Noto Sans Devanagari for Hindi and Noto Naskh
// Arabic for Urdu. HarfBuzz shapes runs into glyph ids; stb_truetype rasterises glyphs by id into
// one coverage atlas as they are first drawn. Its bottom-right 4×4 texels are solid so shapes
// can share it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ml::gl {

struct Glyph {
    float u0, v0, u1, v1;  // atlas coordinates
    float x0, y0, x1, y1;  // quad relative to the pen at the baseline, in baked pixels
    float advance;         // in baked pixels (the glyph's own, before shaping)
};

// One glyph of a shaped run, in baked pixels; `cluster` is the index of the code point it came from.
struct ShapedGlyph {
    int face;
    std::uint32_t id;
    float advance, dx, dy;
    std::uint32_t cluster;
};

enum class Script { Latin, Devanagari, Arabic };
Script scriptOf(std::uint32_t codepoint);  // Latin for anything not Devanagari or Arabic script

class Font {
public:
    static constexpr int kAtlasSize = 2048;
    static constexpr float kBakedSize = 56;  // pixel height the Latin glyphs are baked at
    static constexpr int kLatinFace = 0;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The Latin face. False (with the reason in error) when the file cannot be read or is not a font.
    bool load(const std::string& path, std::string& error);

    // The face that draws this code point: the script's own face once loaded (a later call tries
    // again while the web build is still fetching it), otherwise the Latin face. `previous` is
    // the face of the text before it: spaces, digits and punctuation stay in it when it has them.
    int faceFor(std::uint32_t codepoint, int previous);
    bool hasGlyph(int face, std::uint32_t codepoint) const;
    // A script's face is still being fetched (the web build); retry looks again for those.
    bool fetching() const;
    void retryFetches();

    // Shapes cps[begin, end) (the rest of cps is context for joining) in one face and direction.
    // Glyphs come in visual order, left to right. With shaping off: one glyph per code point.
    std::vector<ShapedGlyph> shape(int face, const std::vector<std::uint32_t>& cps, std::size_t begin,
                                   std::size_t end, bool rightToLeft);

    // A glyph's place in the atlas, rasterised on first use; null when the atlas is full.
    const Glyph* glyph(int face, std::uint32_t id);
    // The glyph of a code point in the Latin face ('?' when it has none).
    const Glyph* glyph(std::uint32_t codepoint);

    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // Rows of the atlas changed since the last call (to upload again); false when none.
    bool takeDirtyRows(int& firstRow, int& rowCount);
    float ascent() const { return ascent_; }  // baked pixels above the baseline
    static float solidU() { return (kAtlasSize - 2.0f) / kAtlasSize; }
    static float solidV() { return (kAtlasSize - 2.0f) / kAtlasSize; }

    // Shaping and reordering on (the default). Off draws code points one by one, in memory
    // order: the screens test draws that way once to show its reading fails without them.
    // The environment variable MAINLINE_TEXT_SHAPING=off turns it off at load.
    bool shaping = true;

    // Changes whenever what text lays out as may change (a face loaded, another font); laid-out
    // text is kept under it.
    std::uint64_t generation() const { return generation_; }

    // Where a script's face is read from (the web build fetches it there first).
    static std::string scriptFontPath(Script script);

private:
    struct Face;
    bool openFace(Face& f, const std::string& path, std::string& error);
    int ensureScriptFace(Script script);
    std::vector<std::unique_ptr<Face>> faces_;  // index: kLatinFace, then one per script tried
    int scriptFace_[3] = {0, -1, -1};           // -1: not tried yet
    std::vector<std::uint8_t> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyFrom_ = -1, dirtyTo_ = -1;
    float ascent_ = 0;
    std::uint64_t generation_ = 0;
};

// Next code point of a UTF-8 string; invalid bytes read as U+FFFD.
std::uint32_t nextCodepoint(const std::string& s, std::size_t& i);

}  // namespace ml::gl
