#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

namespace ml {

// Clips played by name. The clips are procedural: the renderer and the ambient
// animators read the current clip and its time and pose the object.
class Animation final : public Component {
public:
    std::vector<std::string> clips;
    bool loop = true;

    bool play(const std::string& clip);  // false when the clip is unknown
    void stop() { playing_.clear(); }
    bool isPlaying(const std::string& clip) const { return playing_ == clip; }
    const std::string& current() const { return playing_; }
    double startedAt() const { return startedAt_; }

private:
    std::string playing_;
    double startedAt_ = 0;
};

// A particle effect (the explosion of a crash, smoke, rain).
class ParticleEffect final : public Component {
public:
    std::string kind = "explosion";
    bool playOnAwake = false;  // true: starts when its object first becomes active (a copied explosion)
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    double startedAt() const { return startedAt_; }

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace ml
