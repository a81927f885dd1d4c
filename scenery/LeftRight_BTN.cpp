/*
 * Turns the slider position into HUD junction commands; recentring comes before the read, so a
 * released slider reads 5 and sends neither command.
 */
#include "scenery/LeftRight_BTN.h"

#include "journey/GeneralFunctions.h"

namespace ml {

void LeftRight_BTN::update() {
    Slider* slider = LFT_RGT.get();
    if (!slider) return;
    if (!BTN_PRESS) slider->setValue(kCentre);
    float v = slider->value();
    GeneralFunctions* hud = GeneralFunctions::instance.get();
    if (!hud) return;
    if (v >= kCentre + 1) hud->buttonClicked("RBtn");
    if (v <= kCentre - 1) hud->buttonClicked("LBtn");
}

}  // namespace ml
