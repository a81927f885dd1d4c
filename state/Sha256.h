#pragma once
// SHA-256 of a byte string, for keys derived from content (a journey shared by link is
// kept under the hash of its level file, so that no crafted file can take another's key).
#include <array>
#include <cstdint>
#include <string>

namespace ml {

class Sha256 {
public:
    static std::array<std::uint8_t, 32> digest(const std::string& bytes);
    // Lower-case hex of the digest.
    static std::string hex(const std::string& bytes);
};

}  // namespace ml
