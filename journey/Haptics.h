#pragma once
// Pulses of the device's vibration motor while the player's haptics choice is on: a short one
// on the horn, the brake, a missed signal and a crash, a double one on a completed journey.
namespace ml {

class DeviceServices;

class Haptics {
public:
    static constexpr int kPulseMs = 40;
    static constexpr int kGapMs = 80;

    static void pulse(DeviceServices& device);
    static void doublePulse(DeviceServices& device);
};

}  // namespace ml
