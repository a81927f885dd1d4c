#pragma once
// The journey being played when it is not one of the map's (a level file from a link or
// the command line): its content key, under which its bests and best run are kept
// (state/SaveKeys.h, "LINKED_"). Empty while a journey of the map is played.
#include <string>

namespace ml {

struct LinkedJourney {
    // The scene such a journey is compiled into (the loading scene goes there on a retry).
    static constexpr const char* kScene = "LevelFile";
    static inline std::string key;
    static bool active() { return !key.empty(); }
};

}  // namespace ml
