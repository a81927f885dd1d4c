/*
 * Starting a clip or effect only records its state and start time, or 0 without a runtime.
 */
#include "platform/render/Animation.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace ml {

// An unknown clip leaves the current one playing.
bool Animation::play(const std::string& clip) {
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) return false;
    playing_ = clip;
    startedAt_ = Runtime::exists() ? Runtime::current().time().time : 0;
    return true;
}

void ParticleEffect::play() {
    playing_ = true;
    startedAt_ = Runtime::exists() ? Runtime::current().time().time : 0;
}

}  // namespace ml
