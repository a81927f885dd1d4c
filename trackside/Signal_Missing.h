#pragma once
// Fails the journey with "Signal Missed" when the player's train passes a
// signal whose green lamp is off.
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class Signal_Missing : public Behaviour {
public:
    Ref<GameObject> Green_Light;

    void onTriggerEnter(GameObject& other) override;
};

}  // namespace ml
