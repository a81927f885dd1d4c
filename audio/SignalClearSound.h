#pragma once
// The sound of a signal clearing: watches the signal's green lamp and plays its source once
// each time the lamp lights during a journey (not for a lamp lit from the start). Heard only
// while sound effects are on.
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class SignalClearSound : public Behaviour {
public:
    Ref<GameObject> greenLamp;
    Ref<AudioSource> sound;

    void start() override;
    void update() override;

private:
    bool lit_ = false;
};

}  // namespace ml
