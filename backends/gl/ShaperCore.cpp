/*
 * Turns runs of code points into positioned glyphs with HarfBuzz and finds reading direction with
 * FriBidi. A face number is an index into fonts_: addFace appends a font, shape looks it up, and
 * removeFace empties the slot without moving the others, so numbers already given out stay good
 * and none is given twice. Finding levels needs no font and shares no state with the rest.
 */
#include "backends/gl/ShaperCore.h"

#include <fribidi.h>
#include <hb.h>

namespace ml::gl {

ShaperCore::~ShaperCore() {
    for (void* f : fonts_)
        if (f) hb_font_destroy(static_cast<hb_font_t*>(f));
}

int ShaperCore::addFace(const unsigned char* data, std::size_t size) {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                     HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    unsigned upem = hb_face_get_upem(face);
    // hb_face_create gives an empty face, not null, for data it cannot read, so a glyph count of
    // zero is the test for a file that is not a font.
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        return -1;
    }
    hb_font_t* font = hb_font_create(face);
    // The font holds its own reference to the face, as the face does to the blob, so ours can go
    // at once.
    hb_face_destroy(face);
    hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));  // positions in font units
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size()) - 1;
}

void ShaperCore::removeFace(int face) {
    if (face < 0 || face >= static_cast<int>(fonts_.size()) || !fonts_[static_cast<std::size_t>(face)]) return;
    hb_font_destroy(static_cast<hb_font_t*>(fonts_[static_cast<std::size_t>(face)]));
    fonts_[static_cast<std::size_t>(face)] = nullptr;
}

void ShaperCore::shape(int face, const std::uint32_t* cps, std::size_t count, std::size_t begin, std::size_t end,
                       bool rtl, int script, std::vector<EngineGlyph>& out) const {
    out.clear();
    if (face < 0 || face >= static_cast<int>(fonts_.size()) || !fonts_[static_cast<std::size_t>(face)] ||
        begin >= end || end > count)
        return;
    hb_buffer_t* buf = hb_buffer_create();
    // The whole text goes in with the range marked, so letters at its edges join as their
    // neighbours ask; clusters then count from the start of cps, not from begin.
    hb_buffer_add_codepoints(buf, cps, static_cast<int>(count), static_cast<unsigned>(begin),
                             static_cast<int>(end - begin));
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (script == 1) {
        hb_buffer_set_script(buf, HB_SCRIPT_DEVANAGARI);
        hb_buffer_set_language(buf, hb_language_from_string("hi", -1));
    } else if (script == 2) {
        hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
        hb_buffer_set_language(buf, hb_language_from_string("ur", -1));
    } else {
        hb_buffer_guess_segment_properties(buf);
    }
    hb_shape(static_cast<hb_font_t*>(fonts_[static_cast<std::size_t>(face)]), buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    out.reserve(n);
    for (unsigned k = 0; k < n; ++k)
        out.push_back({info[k].codepoint, info[k].cluster, pos[k].x_advance, pos[k].x_offset, pos[k].y_offset});
    hb_buffer_destroy(buf);
}

int ShaperCore::levels(const std::uint32_t* cps, std::size_t count, std::uint8_t* levels) {
    if (count == 0) return 0;
    std::vector<FriBidiCharType> types(count);
    std::vector<FriBidiBracketType> brackets(count);
    std::vector<FriBidiLevel> lv(count);
    auto len = static_cast<FriBidiStrIndex>(count);
    fribidi_get_bidi_types(cps, len, types.data());
    fribidi_get_bracket_types(cps, len, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    // The result is the highest level plus one: plain left-to-right text gives 1, and 0 means
    // failure. Without a strong letter the base counts as left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, lv.data()) == 0) return -1;
    for (std::size_t i = 0; i < count; ++i) levels[i] = static_cast<std::uint8_t>(lv[i]);
    return FRIBIDI_DIR_TO_LEVEL(base) == 1 ? 1 : 0;
}

}  // namespace ml::gl
