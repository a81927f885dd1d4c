#include "platform/render/Animation.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace ml {

namespace {
// Game time in the runtime the object's scene is made for; 0 in a scene made by hand.
double sceneTimeNow(const Component& c) {
    const Scene* scene = c.gameObject().scene();
    Runtime* runtime = scene ? scene->builtFor() : nullptr;
    return runtime ? runtime->time().time : 0;
}
}  // namespace

bool Animation::play(const std::string& clip) {
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) return false;
    playing_ = clip;
    startedAt_ = sceneTimeNow(*this);
    return true;
}

void ParticleEffect::play() {
    playing_ = true;
    startedAt_ = sceneTimeNow(*this);
}

}  // namespace ml
