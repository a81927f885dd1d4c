/*
 * Enters a canvas in its scene's list while attached, and takes it out again on detach or
 * destruction.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/Scene.h"

namespace ml {

Canvas::~Canvas() { onDetach(); }

void Canvas::onAttach() {
    scene_ = gameObject().scene();
    if (scene_) scene_->canvases_.push_back(this);
}

void Canvas::onDetach() {
    if (!scene_) return;
    auto& list = scene_->canvases_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Cleared so that the destructor's call after an earlier detach does nothing.
    scene_ = nullptr;
}

}  // namespace ml
