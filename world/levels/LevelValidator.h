#pragma once
// The second pass over a parsed level: ranges, references between parts, the
// route and its junctions. Each fault is one message naming the file, the JSON
// path, what is wrong and how to mend it.
#include <string>
#include <vector>

#include "world/levels/LevelFile.h"

namespace ml {

// True when the level can be compiled; otherwise appends messages to `errors`.
bool validateLevel(const LevelDef& level, std::vector<std::string>& errors);

// The behaviours a marker may carry, by name.
const std::vector<std::string>& markerBehaviourNames();

}  // namespace ml
