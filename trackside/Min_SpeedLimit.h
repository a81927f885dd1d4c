#pragma once
// Sets the minimum speed of the section that starts here (0 removes it).
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class Min_SpeedLimit : public Behaviour {
public:
    int Min_Speed_Limit = 0;

    void onTriggerEnter(GameObject& other) override;
};

}  // namespace ml
