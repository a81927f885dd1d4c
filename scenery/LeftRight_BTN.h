#pragma once
// The steering slider: springs back to its centre (5) unless held, and while held
// at a side (6 or more, 4 or less) takes the next junction turn on that side in
// every frame, exactly as the "RBtn" and "LBtn" commands of the HUD do.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Slider.h"

namespace ml {

class LeftRight_BTN : public Behaviour {
public:
    Ref<Slider> LFT_RGT;  // its range must include 4 to 6

    static constexpr float kCentre = 5;

    void update() override;

    // Bound to the finger going down on the slider and letting go of it.
    void Point_Down() { BTN_PRESS = true; }
    void Point_UP() { BTN_PRESS = false; }

    bool pressed() const { return BTN_PRESS; }

private:
    bool BTN_PRESS = false;
};

}  // namespace ml
