// The web build's shaper module: HarfBuzz and FriBidi on their own, so that the game's module
// stays as small as an English visit needs. The page loads it (shaper/shaper.js) the first time
// a text needs shaping; backends/gl/ShapingEngine.cpp calls these through JavaScript.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "backends/gl/ShaperCore.h"

namespace {
ml::gl::ShaperCore& core() {
    static ml::gl::ShaperCore* c = new ml::gl::ShaperCore;
    return *c;
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int shaper_add_face(const unsigned char* data, int size) {
    return size > 0 ? core().addFace(data, static_cast<std::size_t>(size)) : -1;
}

EMSCRIPTEN_KEEPALIVE void shaper_remove_face(int face) {
    core().removeFace(face);
}

// Five numbers a glyph into out (id, cluster, advance, dx, dy); returns how many glyphs there
// are, which may be more than cap (then nothing is written: call again with room).
EMSCRIPTEN_KEEPALIVE int shaper_shape(int face, const std::uint32_t* cps, int count, int begin, int end, int rtl,
                                      int script, std::int32_t* out, int cap) {
    if (count <= 0 || begin < 0 || end > count || begin >= end) return 0;
    std::vector<ml::gl::EngineGlyph> glyphs;
    core().shape(face, cps, static_cast<std::size_t>(count), static_cast<std::size_t>(begin),
                 static_cast<std::size_t>(end), rtl != 0, script, glyphs);
    int n = static_cast<int>(glyphs.size());
    if (n > cap) return n;
    for (int k = 0; k < n; ++k) {
        const auto& g = glyphs[static_cast<std::size_t>(k)];
        std::int32_t* o = out + k * 5;
        o[0] = static_cast<std::int32_t>(g.id), o[1] = static_cast<std::int32_t>(g.cluster);
        o[2] = g.advance, o[3] = g.dx, o[4] = g.dy;
    }
    return n;
}

EMSCRIPTEN_KEEPALIVE int shaper_levels(const std::uint32_t* cps, int count, std::uint8_t* out) {
    return count > 0 ? ml::gl::ShaperCore::levels(cps, static_cast<std::size_t>(count), out) : 0;
}
}
