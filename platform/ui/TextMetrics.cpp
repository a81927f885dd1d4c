/*
 * Gives the width of a line, from the installed measurer or else from a count of letters, and
 * tells which way a text reads. One measurer serves the whole program, so widths asked for before
 * it is installed are estimates. The count and the reading direction both walk the text through
 * one UTF-8 decoder.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/ui/RichText.h"

namespace ml {

namespace {

TextMetrics::Measurer& measurer() {
    static TextMetrics::Measurer m;
    return m;
}

// Marks drawn on or beside the letter before them: vowel signs, virama, nukta, harakat.
bool joining(char32_t c) {
    return (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F && c != 0x093D) ||
           (c >= 0x0951 && c <= 0x0957) || (c >= 0x0962 && c <= 0x0963) || (c >= 0x064B && c <= 0x065F) ||
           c == 0x0670 || c == 0x200C || c == 0x200D;
}

}  // namespace

// Calls `f` with each code point of UTF-8 text until it returns false.
template <class F>
void eachCodePoint(const std::string& s, F f) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte sets the length: E0 A4 95 gives n = 3 and decodes to 0x915. A stray
        // continuation byte passes as one code point, and a sequence cut off at the end of the
        // text uses the bytes there are.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        char32_t c = n == 1 ? b : static_cast<char32_t>(b & (0x7F >> n));
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        if (!f(c)) return;
        i += static_cast<std::size_t>(n);
    }
}

float TextMetrics::estimate(const std::string& line, float size) {
    int letters = 0;
    eachCodePoint(line, [&](char32_t c) {
        if (!joining(c)) ++letters;
        return true;
    });
    // A letter with a vowel sign counts once, so at size 28 it is 15.68 wide.
    return static_cast<float>(letters) * size * 0.56f;
}

bool TextMetrics::readsFromRight(const std::string& text) {
    bool rtl = false;
    eachCodePoint(stripRichText(text), [&](char32_t c) {
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
            // After a digit the walk goes on, so "12" before an Urdu letter still reads from the
            // right; a text of digits alone does not.
            rtl = !(c >= 0x0660 && c <= 0x0669) && !(c >= 0x06F0 && c <= 0x06F9);  // its digits are neutral
            return !rtl;
        }
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7) || (c >= 0x3000);
        return !letter;  // a left-to-right letter decides too
    });
    return rtl;
}

float TextMetrics::lineWidth(const std::string& line, float size, bool bold) {
    if (measurer()) return measurer()(line, size, bold);
    return estimate(line, size);
}

void TextMetrics::setMeasurer(Measurer m) {
    measurer() = std::move(m);
}

bool TextMetrics::hasMeasurer() {
    return static_cast<bool>(measurer());
}

}  // namespace ml
