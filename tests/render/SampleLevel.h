#pragma once
// A sample level built in code for the window tests: a double track with a curve, a train of
// an engine and coaches running along it, a signal with lamps, a station, scenery and a HUD.
#include <string>

namespace ml {
class Runtime;
}

namespace ml::sample {

struct Options {
    float startDistance = 120;      // metres along the line where the train starts
    float speed = 14;               // metres per second
    int trees = 220;
};

inline constexpr const char* kSceneName = "SampleLevel";

// Registers the scene with the runtime's scene manager and loads it.
void load(Runtime& runtime, const Options& options);

}  // namespace ml::sample
