/*
 * Passes shaping and direction requests on through one of two bodies chosen at compile time. The
 * native one calls a ShaperCore in the same process. The browser one crosses into a second
 * WebAssembly module with a heap of its own, so its helpers copy the input over, make the call,
 * copy the answer back and free the copies. There ready() has to be true before a face can be
 * added, and it is also the call that starts the fetch.
 */
#include "backends/gl/ShapingEngine.h"

#include "backends/gl/Font.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include "backends/gl/ShaperCore.h"
#endif

namespace ml::gl {

// Arabic alef, 0x0627, gives true; Devanagari ka, 0x0915, lies past the first range and gives
// false, so Hindi on its own never asks for bidi. The left-to-right mark 0x200e is not in the set
// either.
bool needsBidi(std::uint32_t c) {
    return (c >= 0x0590 && c <= 0x08ff) || (c >= 0xfb1d && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff) ||
           c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0x10800 && c <= 0x10fff) || (c >= 0x1e800 && c <= 0x1efff);
}

ShapingEngine& ShapingEngine::instance() {
    static ShapingEngine engine;
    return engine;
}

namespace {
// These numbers have to match the script values that ShaperCore::shape tests; 0 leaves the script
// for HarfBuzz to guess.
int scriptNumber(Script s) {
    return s == Script::Devanagari ? 1 : s == Script::Arabic ? 2 : 0;
}
}  // namespace

#if defined(__EMSCRIPTEN__)

// clang-format off
// The shaper module: fetched once, beside the page (web/build-site.js keeps it out of the
// files cached on install). States: 0 not asked for, 1 loading, 2 ready, 3 failed.
EM_JS(int, ml_shaper_state, (int start), {
    if (start && Module.mainlineShaperState === undefined) {
        // Set before the script tag is added, so calls made during the fetch do not add another. A
        // failure leaves 3 here, which is not undefined either, so the fetch is not tried again on
        // this page.
        Module.mainlineShaperState = 1;
        var script = document.createElement("script");
        script.src = "shaper/shaper.js";
        // Loading the script only defines the factory. State 2 waits for its promise, so whoever
        // sees 2 also finds Module.mainlineShaper set.
        script.onload = function() {
            MainlineShaper().then(function(m) { Module.mainlineShaper = m; Module.mainlineShaperState = 2; },
                                  function() { Module.mainlineShaperState = 3; });
        };
        script.onerror = function() { Module.mainlineShaperState = 3; };
        document.head.appendChild(script);
    }
    return Module.mainlineShaperState || 0;
});

// A pointer into this heap means nothing in the shaper's, hence the copy.
EM_JS(int, ml_shaper_add_face, (const unsigned char* data, int size), {
    var m = Module.mainlineShaper, p = m._malloc(size);
    m.HEAPU8.set(HEAPU8.subarray(data, data + size), p);
    var id = m._shaper_add_face(p, size);
    m._free(p);
    return id;
});

EM_JS(void, ml_shaper_remove_face, (int face), {
    if (Module.mainlineShaper) Module.mainlineShaper._shaper_remove_face(face);
});

// Five numbers a glyph: id, cluster, advance, dx, dy. Returns the glyph count; more than cap: call again.
EM_JS(int, ml_shaper_shape, (int face, const unsigned* cps, int count, int begin, int end, int rtl, int script,
                             int* out, int cap), {
    var m = Module.mainlineShaper, pc = m._malloc(count * 4), po = m._malloc(cap * 20);
    m.HEAPU32.set(HEAPU32.subarray(cps >> 2, (cps >> 2) + count), pc >> 2);
    var n = m._shaper_shape(face, pc, count, begin, end, rtl, script, po, cap);
    if (n > 0 && n <= cap) HEAP32.set(m.HEAP32.subarray(po >> 2, (po >> 2) + n * 5), out >> 2);
    m._free(pc);
    m._free(po);
    return n;
});

// Shifting an address right by 2 turns bytes into an index of 32-bit elements. On failure nothing
// is copied back, so the caller's zeroed levels stay as they were.
EM_JS(int, ml_shaper_levels, (const unsigned* cps, int count, unsigned char* out), {
    var m = Module.mainlineShaper, pc = m._malloc(count * 4), po = m._malloc(count);
    m.HEAPU32.set(HEAPU32.subarray(cps >> 2, (cps >> 2) + count), pc >> 2);
    var dir = m._shaper_levels(pc, count, po);
    if (dir >= 0) HEAPU8.set(m.HEAPU8.subarray(po, po + count), out);
    m._free(pc);
    m._free(po);
    return dir;
});
// clang-format on

bool ShapingEngine::ready() {
    return ml_shaper_state(1) == 2;
}
bool ShapingEngine::loading() {
    // Passing 0 only reads the state, so asking here never starts the fetch; the answer is false
    // before it starts as well as after it ends.
    return ml_shaper_state(0) == 1;
}

int ShapingEngine::addFace(const std::vector<unsigned char>& ttf) {
    return ready() ? ml_shaper_add_face(ttf.data(), static_cast<int>(ttf.size())) : -1;
}

void ShapingEngine::removeFace(int face) {
    if (face >= 0) ml_shaper_remove_face(face);
}

std::vector<EngineGlyph> ShapingEngine::shape(int face, const std::vector<std::uint32_t>& cps, std::size_t begin,
                                              std::size_t end, bool rtl, Script script) {
    std::vector<EngineGlyph> out;
    if (!ready() || face < 0 || begin >= end) return out;
    // Shaping makes about a glyph a code point; conjuncts fewer, a few marks more.
    std::vector<int> raw;
    // Ten code points give room for 28 glyphs, each taking five ints, which are the 20 bytes a
    // glyph that ml_shaper_shape allots.
    int cap = static_cast<int>(end - begin) * 2 + 8;
    for (int round = 0; round < 2; ++round) {
        raw.assign(static_cast<std::size_t>(cap) * 5, 0);
        int n = ml_shaper_shape(face, cps.data(), static_cast<int>(cps.size()), static_cast<int>(begin),
                                static_cast<int>(end), rtl ? 1 : 0, scriptNumber(script), raw.data(), cap);
        // When n is above cap nothing was copied into raw, so the glyphs are read only if they all
        // fitted. Otherwise the second round runs with exactly the room reported.
        if (n <= cap) {
            for (int k = 0; k < n; ++k) {
                const int* g = &raw[static_cast<std::size_t>(k) * 5];
                out.push_back({static_cast<std::uint32_t>(g[0]), static_cast<std::uint32_t>(g[1]), g[2], g[3], g[4]});
            }
            return out;
        }
        cap = n;
    }
    return out;
}

bool ShapingEngine::levels(const std::vector<std::uint32_t>& cps, std::vector<std::uint8_t>& levels, bool& rtl) {
    levels.assign(cps.size(), 0);
    // Levels are already all 0, meaning left to right, when this gives up; rtl is left untouched.
    if (!ready() || cps.empty()) return false;
    int dir = ml_shaper_levels(cps.data(), static_cast<int>(cps.size()), levels.data());
    rtl = dir == 1;
    return dir >= 0;
}

#else

namespace {
// Never destroyed: fonts let go of their faces up to the very end.
ShaperCore& core() {
    static ShaperCore* c = new ShaperCore;
    return *c;
}
}  // namespace

bool ShapingEngine::ready() {
    return true;
}
bool ShapingEngine::loading() {
    return false;
}

int ShapingEngine::addFace(const std::vector<unsigned char>& ttf) {
    return core().addFace(ttf.data(), ttf.size());
}

void ShapingEngine::removeFace(int face) {
    core().removeFace(face);
}

std::vector<EngineGlyph> ShapingEngine::shape(int face, const std::vector<std::uint32_t>& cps, std::size_t begin,
                                              std::size_t end, bool rtl, Script script) {
    std::vector<EngineGlyph> out;
    // The full text and its size are passed for context. Range and face checks happen in
    // ShaperCore, which leaves out empty when they fail.
    core().shape(face, cps.data(), cps.size(), begin, end, rtl, scriptNumber(script), out);
    return out;
}

bool ShapingEngine::levels(const std::vector<std::uint32_t>& cps, std::vector<std::uint8_t>& levels, bool& rtl) {
    levels.assign(cps.size(), 0);
    // An empty text gives 0 here, so the result is true with rtl false; a failure of -1 also sets
    // rtl false but returns false.
    int dir = ShaperCore::levels(cps.data(), cps.size(), levels.data());
    rtl = dir == 1;
    return dir >= 0;
}

#endif

}  // namespace ml::gl
