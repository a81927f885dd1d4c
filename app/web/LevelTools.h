#pragma once
// What the browser pages ask of a level file's text: the loader's verdict (every limit of
// --level-file) with the facts a page shows, and the plan image of `levels draw`.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "world/levels/LevelFile.h"

namespace ml::web {

// Fills `out` with ok, errors (the loader's messages), key (the content key), and for a
// level that loads its title, route, timer and the main line's length. `wholeJourney`
// adds the rules `levels check` applies beyond loading.
std::optional<LevelDef> checkLevelText(const std::string& text, nlohmann::json& out, bool wholeJourney);

// The plan `width` pixels wide into `buffer`: width and height (two 32-bit numbers), then
// the RGBA rows. False when the level does not load.
bool planLevelText(const std::string& text, int width, std::vector<std::uint8_t>& buffer);

}  // namespace ml::web
