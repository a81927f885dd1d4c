#pragma once
// The main camera of a scene: the active object tagged "MainCamera" with a camera
// (enabled or not: a level enables its driving views only when the train starts);
// without one, the camera the renderer draws from (the enabled camera on an active
// object with the highest depth, the last created on a tie).
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {

GameObject* mainCamera(const Scene& scene);

}  // namespace ml
