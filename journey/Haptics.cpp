/*
 * Builds vibration patterns in milliseconds and sends them through one gate, which drops them
 * without a runtime or with haptics off.
 */
#include "journey/Haptics.h"

#include "platform/Runtime.h"
#include "state/ComfortSettings.h"

namespace ml {

namespace {

void play(const std::vector<int>& pattern) {
    if (Runtime::exists() && ComfortSettings::haptics()) rt().device().vibrate(pattern);
}

}  // namespace

void Haptics::pulse() {
    play({kPulseMs});
}

void Haptics::doublePulse() {
    play({kPulseMs, kGapMs, kPulseMs});
}

}  // namespace ml
