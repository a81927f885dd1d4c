/*
 * Splits marked-up label text into runs that each have one style. The parser walks the text once
 * with a stack of sizes, a stack of colours and two nesting counters, and closes the pending run
 * before a tag changes any of them. Stripping joins the text of the same runs, so both functions
 * agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace ml {

std::optional<Color> parseColor(const std::string& spec) {
    if (!spec.empty() && spec[0] == '#') {
        std::string hex = spec.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Checked first because strtol stops silently at a bad digit and would return a wrong
        // channel instead of a refusal.
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Two hex digits per channel: in "#FF8000", byte(1) reads "80", which is 128 / 255, about
        // 0.5.
        auto byte = [&](int i) { return static_cast<float>(std::strtol(hex.substr(i * 2, 2).c_str(), nullptr, 16)) / 255.0f; };
        return Color{byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f};
    }
    struct Named {
        const char* name;
        Color c;
    };
    static const Named named[] = {{"red", {1, 0, 0, 1}},         {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
                                  {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
                                  {"orange", {1, 0.647f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"lime", {0, 1, 0, 1}}};
    // The match is exact, so "Red" gives no colour.
    for (auto& n : named)
        if (spec == n.name) return n.c;
    return std::nullopt;
}

std::vector<TextRun> parseRichText(const std::string& text) {
    std::vector<TextRun> runs;
    std::vector<float> sizes;
    std::vector<Color> colors;
    int bold = 0, italic = 0;
    std::string current;
    // Must run before a stack or counter changes, or the pending text would take the new style.
    // Between two adjacent tags nothing is pending and no run is added.
    auto flush = [&] {
        if (current.empty()) return;
        TextRun r;
        r.text = std::move(current);
        current.clear();
        r.size = sizes.empty() ? 0 : sizes.back();
        if (!colors.empty()) r.color = colors.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        runs.push_back(std::move(r));
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    float v = std::strtof(tag.c_str() + 5, &end);
                    // The number must fill the rest of the tag and be positive: "size=12px",
                    // "size=0" and a bare "size=" stay visible as text.
                    if (end && *end == '\0' && v > 0) {
                        flush();
                        sizes.push_back(v);
                    } else {
                        known = false;
                    }
                } else if (tag == "/size") {
                    flush();
                    // Goes back to the enclosing size; a closing tag without an opener is
                    // swallowed and changes nothing.
                    if (!sizes.empty()) sizes.pop_back();
                } else if (tag.rfind("color=", 0) == 0) {
                    std::string spec = tag.substr(6);
                    if (spec.size() >= 2 && (spec.front() == '"' || spec.front() == '\'')) spec = spec.substr(1, spec.size() - 2);
                    if (auto c = parseColor(spec)) {
                        flush();
                        colors.push_back(*c);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (!colors.empty()) colors.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    flush();
                    int& counter = tag.back() == 'b' ? bold : italic;
                    // Counted so that nesting works: in "<b>a<b>b</b>c</b>" the c is still bold. A
                    // stray closing tag leaves the count at 0.
                    counter += tag[0] == '/' ? (counter > 0 ? -1 : 0) : 1;
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For a tag that is not understood, the '<' is copied alone and the scan resumes right
        // behind it, so "<x<b>" yields the text "<x" and then turns bold.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string stripRichText(const std::string& text) {
    std::string out;
    for (auto& r : parseRichText(text)) out += r.text;
    return out;
}

}  // namespace ml
