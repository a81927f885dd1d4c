#pragma once
// Moves the route-progress display on to the next station.
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class Train_NextStation : public Behaviour {
public:
    void onTriggerEnter(GameObject& other) override;
};

}  // namespace ml
