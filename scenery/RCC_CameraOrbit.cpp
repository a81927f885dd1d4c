#include "scenery/RCC_CameraOrbit.h"

#include <algorithm>

namespace ml {

namespace {

// Euler angles read back come in [0, 360); the pitch limits are signed.
float signedAngle(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

float RCC_CameraOrbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void RCC_CameraOrbit::start() {
    x = -25;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    place();
}

void RCC_CameraOrbit::PlayerRotation(float horizontal, float vertical) {
    x += 3 * horizontal;
    y -= vertical;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    place();
}

void RCC_CameraOrbit::Last_Rotation() {
    Vec3 e = transform().rotation().eulerAngles();
    // Signed, so that a camera looking slightly down (pitch 350 as read) continues
    // at -10 and is not clamped up to the top limit by the next drag.
    x = signedAngle(e.y);
    y = signedAngle(e.x);
}

void RCC_CameraOrbit::place() {
    Quat q = Quat::euler(y, x, 0);
    transform().setRotation(q);
    if (target) transform().setPosition(target->transform().position() + q * Vec3{0, 2, -distance});
}

}  // namespace ml
