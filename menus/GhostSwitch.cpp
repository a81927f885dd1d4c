/*
 * Keeps no state of its own: toggle() writes the flipped value, and the label is set from a fresh
 * read.
 */
#include "menus/GhostSwitch.h"

#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "state/SaveKeys.h"

namespace ml {

bool GhostSwitch::isOn() const {
    // Whatever is stored, anything but 0 reads as on.
    return runtime().store().getInt(SaveKeys::kGhost, 1) != 0;
}

void GhostSwitch::toggle() {
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_CLICK_Sound();
    runtime().store().setInt(SaveKeys::kGhost, isOn() ? 0 : 1);
    show();
}

void GhostSwitch::show() {
    if (stateLabel) stateLabel->setText(isOn() ? "ON" : "OFF");
}

}  // namespace ml
