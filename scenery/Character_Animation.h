#pragma once
// A station character: sits, talks, meets, phones or paces to and fro. The pose is
// a clip of the Animation component on the same object (docs/animations.md).
#include "platform/Behaviour.h"

namespace ml {

class Character_Animation : public Behaviour {
public:
    // The pose to play; the first true one in this order wins.
    bool Setting = false;
    bool Setting_Talk = false;
    bool Idle = false;
    bool Stand_Talk = false;
    bool Mitting = false;
    bool Phone_Talk = false;
    bool Walk = false;

    // A walker covers this many world units per second of game time.
    static constexpr float kWalkSpeed = 2;

    void start() override;
    void update() override;

    bool walkingForward() const { return isForward; }

private:
    Routine waitFor_Walk();
    bool isForward = true;
    float s = 1;  // local z scale at start
};

}  // namespace ml
