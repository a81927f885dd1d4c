#pragma once
#include <cstdint>

namespace ml {

// Game time and frame time are scaled by timeScale; at scale 0 deltaTime is 0.
struct GameTime {
    double time = 0;           // scaled seconds since the runtime started
    double unscaledTime = 0;   // real seconds since the runtime started
    float deltaTime = 0;       // scaled frame time of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;  // frames begun so far; the first frame is 1

    // Called once at the start of every frame.
    void advance(double dt) {
        ++frameCount;
        unscaledDeltaTime = static_cast<float>(dt);
        unscaledTime += dt;
        double scaled = dt * timeScale;
        deltaTime = static_cast<float>(scaled);
        time += scaled;
    }
};

}  // namespace ml
