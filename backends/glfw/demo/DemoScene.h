#pragma once
// A sample level built in code: a double track with a curve, a train of an engine and
// coaches running along it, a signal with lamps, a station, scenery and a HUD. The
// render demo, the render tests and the render benchmark draw it.
#include <string>

namespace ml {
class Runtime;
}

namespace ml::demo {

struct Options {
    std::string camera = "chase";  // chase, cab, side, aerial
    bool rain = false;
    bool explosion = false;
    bool pakistan = false;          // the other country's engine
    float startDistance = 120;      // metres along the line where the train starts
    float speed = 14;               // metres per second
    int trees = 220;
};

inline constexpr const char* kSceneName = "RenderDemo";

// Registers the scene with the runtime's scene manager and loads it.
void load(Runtime& runtime, const Options& options);

}  // namespace ml::demo
