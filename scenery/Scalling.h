#pragma once
// Pulses its object's scale between about 1.05 and 1.2 (buttons that ask to be
// pressed). `Speed` is the interpolation factor per frame.
#include "platform/Behaviour.h"

namespace ml {

class Scalling : public Behaviour {
public:
    float Speed = 0.025f;

    void update() override;

    bool growing() const { return Scaling; }

private:
    bool Scaling = false;  // true: growing; it starts shrinking
};

}  // namespace ml
