#pragma once
// Lays out rich text (the tags of platform/ui/RichText.h) as it is drawn: each paragraph gets
// its direction from its first strong letter (FriBidi), runs of one direction and one face are
// shaped by HarfBuzz, lines wrap at spaces, and each line's runs are put in visual order, so
// that Urdu reads right to left while numbers and Latin words inside it keep theirs.
// The painter draws what this returns; measuring uses the same, so they always agree.
#include <cstdint>
#include <string>
#include <vector>

#include "backends/gl/Font.h"
#include "platform/Math.h"

namespace ml::gl {

struct LaidGlyph {
    int face;
    std::uint32_t id;
    float x, dy;  // from the line's left end and its baseline, in canvas units
    float size;   // the text size this glyph is drawn at
    Color color;
    bool bold, italic;
};

struct LaidLine {
    std::vector<LaidGlyph> glyphs;
    float width = 0, height = 0;
    bool rightToLeft = false;  // its paragraph reads right to left
};

struct LaidText {
    std::vector<LaidLine> lines;
    float width = 0, height = 0;  // the widest line; the lines' heights added up
};

// A row of ink of a line drawn at some pixel size: pixel rows from the top, columns from the left.
struct InkSpan {
    int row, x0, x1;
};

struct Ink {
    std::vector<InkSpan> spans;
    int width = 0, height = 0;  // pixels
    bool complete = true;       // false while a face it needs is still being fetched
};

class TextLayout {
public:
    // `size`: the text's own size (tags may change it), `zoom`: every size drawn this much
    // larger. Lines wrap at the last space before maxWidth (0: no wrapping).
    static LaidText lay(Font& font, const std::string& rich, float size, Color color, bool bold, float maxWidth,
                        float zoom = 1);
    static Vec2 measure(Font& font, const std::string& rich, float size, float maxWidth = 0, float zoom = 1);
    // One line of plain text as rows of ink (coverage over one half), cropped to the ink: for
    // lettering in 3-D, where shapes carry colour and no texture.
    static Ink ink(Font& font, const std::string& text, float pixels);
};

}  // namespace ml::gl
