#pragma once
// The key of a journey that is not one of the game's own (a level file opened from a
// link or named on the command line): the first 24 hex digits of the SHA-256 of the
// file's JSON in one canonical form (members sorted, no spaces), so that the same
// journey saved with other spacing or member order keeps its bests and its ghost.
#include <string>

namespace ml {

inline constexpr std::size_t kLevelContentKeyLength = 24;

// Empty when `text` is not JSON.
std::string levelContentKey(const std::string& text);

}  // namespace ml
