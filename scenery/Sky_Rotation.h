#pragma once
// Turns the cloud layer of the scene's sky by 2 degrees per second of game time
// and starts the rain sound of the persistent sound manager. With calmer motion chosen the
// clouds stand still.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace ml {

class Sky_Rotation : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 2;

    void start() override;
    void update() override;

    // The sky renderer: the one on this object, else the first "sky" mesh of the scene.
    MeshRenderer* sky() const { return sky_.get(); }

private:
    Ref<MeshRenderer> sky_;
    float turned_ = 0;  // degrees, as last shown
};

}  // namespace ml
