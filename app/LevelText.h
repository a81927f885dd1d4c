#pragma once
// Reading a level file a person named (--level-file), in one place: its size and type
// are checked before any of it is read.
#include <cstddef>
#include <optional>
#include <string>

namespace ml {

// A level file is at most this long; the game's own are under 10 KB. A journey from a
// link is held to the same bound once decompressed (web/journey-link.js).
inline constexpr std::size_t kMaxLevelTextBytes = 1024 * 1024;

// The file's text; on failure nullopt and a one-line `error` ("is a folder", "is 3 MB long; …").
std::optional<std::string> readLevelText(const std::string& path, std::string& error);

}  // namespace ml
