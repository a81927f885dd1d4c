#pragma once
// An orbit camera (the object this sits on): keeps a fixed offset from the target,
// 2 units up and `distance` behind along the camera's own axes, and swings that
// offset around the target by drag amounts. It does not follow a moving target
// by itself: only drags place it.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class RCC_CameraOrbit : public Behaviour {
public:
    Ref<GameObject> target;
    float distance = 10;
    float yMinLimit = -20;
    float yMaxLimit = 80;

    void start() override;

    // Bound to the drag of the driving view.
    void PlayerRotation(float horizontal, float vertical);
    // Bound to the end of a drag: the next drag continues from where the camera is.
    void Last_Rotation();

    // Folds an angle below -360 or above 360 by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    float yaw() const { return x; }
    float pitch() const { return y; }

private:
    void place();
    float x = 0;  // yaw, degrees
    float y = 0;  // pitch, degrees
};

}  // namespace ml
