#pragma once
// Reading text back from a screenshot with Debian's tesseract (tesseract-ocr with its hin and
// urd data). Header only: each test program that reads text includes it once.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace ml::test {

inline bool haveOcr(const char* lang) {
    std::string cmd = std::string("tesseract --list-langs 2>/dev/null | grep -qx ") + lang;
    return std::system(cmd.c_str()) == 0;
}

// A picture (RGB rows) cut to a box and turned black on white where `ink` holds: tesseract
// reads that far better than coloured text on a coloured ground.
inline bool writeInk(const std::string& pgm, const unsigned char* rgb, int width, int x0, int y0, int x1, int y1,
                     const std::function<bool(int r, int g, int b)>& ink) {
    std::ofstream out(pgm, std::ios::binary);
    // A margin of white around the text helps the page analysis.
    const int m = 16, w = x1 - x0 + 2 * m, h = y1 - y0 + 2 * m;
    out << "P5\n" << w << " " << h << "\n255\n";
    for (int y = y0 - m; y < y1 + m; ++y)
        for (int x = x0 - m; x < x1 + m; ++x) {
            bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            const unsigned char* p = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
            out.put(static_cast<char>(inside && ink(p[0], p[1], p[2]) ? 0 : 255));
        }
    return static_cast<bool>(out);
}

// The letters tesseract reads from an image of one line (spaces and line ends dropped: they are
// its guess, the letters are what is checked).
inline std::string readLine(const std::string& image, const char* lang) {
    std::string cmd = "tesseract '" + image + "' stdout -l " + lang + " --psm 7 2>/dev/null";
    std::string text;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (fgets(buf.data(), static_cast<int>(buf.size()), f)) text += buf.data();
        pclose(f);
    }
    std::string letters;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\f') letters += c;
    // Joiners and direction marks (U+200C to U+200F) are invisible: a reading may have them or not.
    for (const char* mark : {"\xe2\x80\x8c", "\xe2\x80\x8d", "\xe2\x80\x8e", "\xe2\x80\x8f"})
        for (std::size_t at; (at = letters.find(mark)) != std::string::npos;) letters.erase(at, 3);
    return letters;
}

inline std::string withoutSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

}  // namespace ml::test
