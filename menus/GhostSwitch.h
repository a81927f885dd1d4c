#pragma once
// The settings panel's switch of the ghost train: shows "ON" or "OFF" from the "GHOST"
// key (absent counts as on) and flips it when tapped.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Label.h"

namespace ml {

class GhostSwitch : public Behaviour {
public:
    Ref<Label> stateLabel;

    bool isOn() const;
    void start() override { show(); }
    void toggle();

private:
    void show();
};

}  // namespace ml
