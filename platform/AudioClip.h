#pragma once
#include <memory>
#include <string>

namespace ml {

// A named sound. What it sounds like is the audio backend's business (the
// desktop synthesises every clip by name at start-up); the game only names it.
struct AudioClip {
    std::string name;
    float length = 1.0f;  // seconds at pitch 1
};
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace ml
