#pragma once
// Blinks a signal object: on 0.5 s, off 0.5 s, for as long as the scene lives.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class SignalControlScript : public Behaviour {
public:
    Ref<GameObject> signalObject;

    void start() override;
    Routine waitForsignalBlink();
};

}  // namespace ml
