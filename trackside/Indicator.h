#pragma once
// After 20 s, blinks its object's rendering every 0.5 s (the first switch turns it on).
#include "platform/Behaviour.h"

namespace ml {

class Indicator : public Behaviour {
public:
    void start() override;
    void EmissionOnOff();
    bool getIsEmmision() const { return isEmmision; }

private:
    bool isEmmision = true;
};

}  // namespace ml
