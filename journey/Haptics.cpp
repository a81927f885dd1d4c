/*
 * Hands the device one 40 ms pulse, or two with an 80 ms gap, and both calls first pass the same
 * check of the haptics choice.
 */
#include "journey/Haptics.h"

#include "platform/Device.h"
#include "state/ComfortSettings.h"

namespace ml {

namespace {

void vibrateIfChosen(DeviceServices& device, const std::vector<int>& pattern) {
    if (ComfortSettings::haptics()) device.vibrate(pattern);
}

}  // namespace

void Haptics::pulse(DeviceServices& device) {
    vibrateIfChosen(device, {kPulseMs});
}

void Haptics::doublePulse(DeviceServices& device) {
    vibrateIfChosen(device, {kPulseMs, kGapMs, kPulseMs});
}

}  // namespace ml
