/*
 * Finds the runtime through the owner and its scene; a missing link gives null, which runtime()
 * asserts against.
 */
#include "platform/Component.h"

#include <cassert>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {

Runtime* Component::liveRuntime() const {
    Scene* scene = owner_ ? owner_->scene() : nullptr;
    return scene ? scene->runtime() : nullptr;
}

Runtime& Component::runtime() const {
    Runtime* live = liveRuntime();
    assert(live && "the component's scene is not live");
    return *live;
}

}  // namespace ml
