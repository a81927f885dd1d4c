#pragma once
// The signal the train is held at before a journey: red while the start lights count down,
// green once the journey controller lets the train go.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class StartSignal : public Behaviour {
public:
    Ref<GameObject> red, green;

    void update() override;
};

}  // namespace ml
