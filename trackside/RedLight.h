#pragma once
// Blinks the halo glow of its own lamp: on 0.5 s, off 0.5 s.
#include "platform/Behaviour.h"

namespace ml {

class RedLight : public Behaviour {
public:
    void start() override;
    Routine waitForsignalBlink();
};

}  // namespace ml
