#pragma once
// The calls into HarfBuzz and FriBidi themselves: linked into the desktop game, and built on
// their own into the web build's shaper module (app/web/Shaper.cpp).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/gl/ShapingEngine.h"

namespace ml::gl {

class ShaperCore {
public:
    ShaperCore() = default;
    ~ShaperCore();
    ShaperCore(const ShaperCore&) = delete;
    ShaperCore& operator=(const ShaperCore&) = delete;

    // A font file (copied); -1 when it is not one.
    int addFace(const unsigned char* data, std::size_t size);
    void removeFace(int face);
    // script: 0 Latin (guessed), 1 Devanagari (Hindi), 2 Arabic (Urdu).
    void shape(int face, const std::uint32_t* cps, std::size_t count, std::size_t begin, std::size_t end, bool rtl,
               int script, std::vector<EngineGlyph>& out) const;
    // 1: the paragraph reads right to left, 0: left to right, -1: FriBidi failed.
    static int levels(const std::uint32_t* cps, std::size_t count, std::uint8_t* levels);

private:
    std::vector<void*> fonts_;  // hb_font_t*, null where removed
};

}  // namespace ml::gl
