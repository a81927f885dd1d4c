#pragma once
// Touch look: a drag turns this object left and right and tilts the main camera
// up and down (the camera's pitch is held within ±90 degrees).
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class TouchScreen_Control : public Behaviour {
public:
    // Degrees per unit of the drag amounts.
    static constexpr float kDegreesPerUnit = 6;

    void start() override;

    // Bound to the drag of the driving view: the pad's horizontal and vertical values.
    void PlayerRotation(float horizontal, float vertical);

    float pitch() const { return rotation; }
    GameObject* camera() const { return camera_.get(); }

private:
    Ref<GameObject> self_;
    Ref<GameObject> camera_;
    float rotation = 0;  // camera pitch in degrees
};

}  // namespace ml
