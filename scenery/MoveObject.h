#pragma once
// Sways its object along the local x axis: eases toward one end, then back toward
// the start, changing direction every `delay_Time` seconds of game time.
#include "platform/Behaviour.h"

namespace ml {

class MoveObject : public Behaviour {
public:
    float Distance = 20;
    float delay_Time = 0.4f;
    float Speed = 5;
    bool Left = true;
    bool right = false;

    void onEnable() override;
    void start() override;
    void update() override;

    float startX() const { return st; }
    float endX() const { return end; }
    bool moving() const { return Move; }

private:
    Routine Delay_Move();
    float st = 0;
    float end = 0;
    bool Move = false;
};

}  // namespace ml
