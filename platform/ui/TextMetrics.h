#pragma once
// How wide a line of text is drawn, for layouts that must know before the renderer draws it.
// Without a measurer the estimate is 0.56 of the size per letter (UTF-8 letters, not bytes; the
// marks that join a Devanagari or Urdu letter take no room of their own). A front end that
// shapes text installs its own measurer, so layouts and tests measure what is drawn.
#include <functional>
#include <string>

namespace ml {

class TextMetrics {
public:
    using Measurer = std::function<float(const std::string& line, float size, bool bold)>;

    // Width of one line (no '\n') in reference units at `size`.
    static float lineWidth(const std::string& line, float size, bool bold = false);
    static float estimate(const std::string& line, float size);
    static void setMeasurer(Measurer m);
    static bool hasMeasurer();
    // Whether a text reads from the right: its first letter (digits and signs do not count) is
    // of a right-to-left script (Urdu, Arabic, Hebrew). Rich-text tags are skipped.
    static bool readsFromRight(const std::string& text);
};

}  // namespace ml
