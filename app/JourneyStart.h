#pragma once
#include <string>

#include "app/CommandLine.h"
#include "state/LinkedJourney.h"

namespace ml {

class Runtime;

// Applies --country and --train to the store and starts the first scene of a run:
// --scene NAME directly; --level N the way the level map's play button does
// (through "Loading"); --level-file the compiled file directly; otherwise the
// home scene. Returns an empty string, or a one-line error naming the argument.
std::string startFirstScene(Runtime& rt, const RunOptions& options);

// The name under which a --level-file run registers its scene.
inline constexpr const char* kLevelFileScene = LinkedJourney::kScene;

}  // namespace ml
