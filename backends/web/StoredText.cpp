/*
 * Turns a stored value into tagged text and back, where one letter before the colon picks the type
 * and decode() rejects whatever it cannot read to the end.
 */
#include "backends/web/StoredText.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace ml {

std::string StoredText::encode(const StoredValue& v) {
    switch (v.type) {
        case StoredValue::Type::Int:
            return "i:" + v.text();
        case StoredValue::Type::Float:
            return "f:" + v.text();
        case StoredValue::Type::String:
            return "s:" + v.s;
    }
    // Reached only if the type is none of the three; decode() refuses the resulting text as too
    // short.
    return {};
}

std::optional<StoredValue> StoredText::decode(const std::string& text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    std::string body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            // Without this test "i:" would read as 0, since strtoll stops at once on the
            // terminator.
            if (body.empty()) return std::nullopt;
            errno = 0;
            char* end = nullptr;
            long long n = std::strtoll(body.c_str(), &end, 10);
            // "i:12x" fails on the leftover x, and "i:2147483648" on the range, one above
            // INT32_MAX.
            if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
            return StoredValue::ofInt(static_cast<std::int32_t>(n));
        }
        case 'f': {
            if (body.empty()) return std::nullopt;
            char* end = nullptr;
            float f = std::strtof(body.c_str(), &end);  // the page runs in the "C" locale
            if (*end != '\0') return std::nullopt;
            return StoredValue::ofFloat(f);
        }
        case 's':
            return StoredValue::ofString(std::move(body));
        default:
            return std::nullopt;
    }
}

}  // namespace ml
