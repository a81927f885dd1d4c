#pragma once
// HarfBuzz (shaping) and FriBidi (direction) behind one door. Natively they are linked in. In
// the web build they live in a module of their own (shaper/shaper.wasm) that the page fetches
// the first time a text needs them, so an English visit never downloads them; until it has
// arrived, ready() is false and text that needs it waits.
#include <cstdint>
#include <vector>

namespace ml::gl {

// One glyph as the shaper gives it, in font units.
struct EngineGlyph {
    std::uint32_t id, cluster;
    std::int32_t advance, dx, dy;
};

enum class Script;

class ShapingEngine {
public:
    static ShapingEngine& instance();

    // True once shaping can be done (the web build starts fetching on the first call).
    bool ready();
    // The web build is still fetching the shaper.
    bool loading();

    // Registers a font file (copied); -1 when not ready or not a font.
    int addFace(const std::vector<unsigned char>& ttf);
    void removeFace(int face);
    // Shapes cps[begin, end) (the rest is context) in one direction; glyphs in visual order.
    std::vector<EngineGlyph> shape(int face, const std::vector<std::uint32_t>& cps, std::size_t begin, std::size_t end,
                                   bool rightToLeft, Script script);
    // Embedding levels of one paragraph, its direction from its first strong letter. False
    // when not ready.
    bool levels(const std::vector<std::uint32_t>& cps, std::vector<std::uint8_t>& levels, bool& rightToLeft);
};

// Whether a code point can make a line's order other than left to right (right-to-left
// scripts, Arabic digits, direction marks and embeddings).
bool needsBidi(std::uint32_t codepoint);

}  // namespace ml::gl
