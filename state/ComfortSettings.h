#pragma once
// The player's comfort choices, each one int key of the settings store:
//   A11Y_SIGNAL_SHAPES   1: signal lamps and the HUD's signal icon carry a shape (default 0)
//   A11Y_LEFT_HANDED     1: the driving HUD mirrored, throttle and brake on the left (default 0)
//   A11Y_TEXT_SCALE      100, 125 or 150 percent; anything else reads 100
//   A11Y_HAPTICS         1: pulses on horn, brake, missed signal, crash and completion
//                        (default: on where the device can vibrate)
//   A11Y_REDUCED_MOTION  1: no camera shake, no turning sky, no blinking faster than twice a
//                        second, gentler panel transitions (default: the device's preference
//                        where it tells one, else off)
// Reads go through the running game's store and device; every read is fresh, so a change
// takes effect at the next frame.
namespace ml {

class ComfortSettings {
public:
    static constexpr int kTextScales[] = {100, 125, 150};

    static bool signalShapes();
    static bool leftHanded();
    static int textScale();  // percent: 100, 125 or 150
    static float textFactor() { return static_cast<float>(textScale()) / 100.0f; }
    static bool haptics();
    static bool reducedMotion();

    static void setSignalShapes(bool on);
    static void setLeftHanded(bool on);
    static void setTextScale(int percent);  // other values store 100
    static void setHaptics(bool on);
    static void setReducedMotion(bool on);

    // The text scale after `percent` in the cycle 100 -> 125 -> 150 -> 100.
    static int nextTextScale(int percent);
};

}  // namespace ml
