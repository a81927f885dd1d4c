#pragma once
// Switches the driving view into and out of a tunnel.
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class Tunnel_Camera : public Behaviour {
public:
    bool Tunnel_Enter = false;
    bool Tunnel_Exit = false;

    void onTriggerEnter(GameObject& other) override;
};

}  // namespace ml
