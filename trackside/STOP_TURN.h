#pragma once
// Locks the turn buttons "LBtn" and "RBtn" when the player's train reaches a
// junction point whose turn window (picked by this marker's own name) is closed.
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class STOP_TURN : public Behaviour {
public:
    void onTriggerEnter(GameObject& other) override;
};

}  // namespace ml
