#pragma once
// Spins its object about one local axis by `Speed` degrees per frame (not per
// second); with Random_Rotation the direction swaps every 2 to 4 seconds.
#include "platform/Behaviour.h"

namespace ml {

class Rotate_OBJ : public Behaviour {
public:
    float Speed = 2;
    bool Left = true;
    bool right = false;
    bool Rot_Z = true;
    bool Rot_Y = false;
    bool Rot_X = false;
    bool Random_Rotation = false;

    void start() override;
    void update() override;

    int delayTime() const { return DelayTime; }

private:
    Routine Circle_LeftRight();
    int DelayTime = 0;
};

}  // namespace ml
