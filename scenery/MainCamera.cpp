/*
 * Picks a scene's camera object in one pass: a tagged one returns at once, otherwise the best
 * enabled one so far, or null if there is none.
 */
#include "scenery/MainCamera.h"

#include "platform/render/Camera.h"

namespace ml {

GameObject* mainCamera(const Scene& scene) {
    GameObject* best = nullptr;
    float bestDepth = 0;
    for (auto& obj : scene.objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        auto* cam = obj->getComponent<Camera>();
        if (!cam) continue;
        if (obj->tag == "MainCamera") return obj.get();
        if (!cam->enabled) continue;
        // The >= lets a later object win a tie.
        if (!best || cam->depth >= bestDepth) {
            best = obj.get();
            bestDepth = cam->depth;
        }
    }
    return best;
}

}  // namespace ml
