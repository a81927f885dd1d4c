/*
 * Splits a drag between two objects: the horizontal part turns this one, the vertical part tilts
 * the camera looked up once in start().
 */
#include "scenery/TouchScreen_Control.h"

#include <algorithm>

#include "scenery/MainCamera.h"

namespace ml {

void TouchScreen_Control::start() {
    self_ = &gameObject();
    if (Scene* scene = gameObject().scene()) camera_ = mainCamera(*scene);
}

void TouchScreen_Control::PlayerRotation(float horizontal, float vertical) {
    if (self_) self_->transform().rotate({0, kDegreesPerUnit * horizontal, 0});
    // The pitch accumulates here: from 80, a vertical of 3 adds 18 and stops at 90.
    rotation = std::clamp(rotation + kDegreesPerUnit * vertical, -90.0f, 90.0f);
    if (!camera_) return;
    Transform& cam = camera_->transform();
    float yaw = cam.localRotation.eulerAngles().y;
    cam.localRotation = Quat::euler(-rotation, yaw, 0);
}

}  // namespace ml
