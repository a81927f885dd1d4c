#pragma once
// The rich-text tags labels understand: <size=N>, <color=#RRGGBB[AA]> or a
// colour name, <b>, <i>, and their closing tags. Anything else is plain text.
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace ml {

struct TextRun {
    std::string text;
    float size = 0;               // 0: the label's own size
    std::optional<Color> color;   // empty: the label's own colour
    bool bold = false;
    bool italic = false;
};

std::vector<TextRun> parseRichText(const std::string& text);
std::string stripRichText(const std::string& text);
std::optional<Color> parseColor(const std::string& spec);

}  // namespace ml
