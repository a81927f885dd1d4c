#pragma once
// Raises the "Signal Ahead", "Left Turn Ahead" and "Right Turn Ahead" warnings
// on the message panel as the player's train passes.
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class Turn_Signal_Ahead : public Behaviour {
public:
    bool Signal = false;
    bool Turn_Left = false;
    bool Turn_Right = false;
    // Optional: the green lamp of the signal warned of. Lit, the warning shows the proceed
    // icon for a moment instead of the stop icon, as the signal itself shows.
    Ref<GameObject> Green_Light;

    void onTriggerEnter(GameObject& other) override;
};

}  // namespace ml
