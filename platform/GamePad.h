#pragma once
// A gamepad as the front ends read it, in the standard layout (the browser's "standard"
// mapping and GLFW's gamepad state agree on it): four face buttons, bumpers, back and
// start, the d-pad, the left stick and the two triggers.
#include <array>
#include <cstddef>

namespace ml {

enum class PadButton {
    A,  // bottom face button
    B,  // right
    X,  // left
    Y,  // top
    LeftBumper,
    RightBumper,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    // Analog inputs read as buttons past a threshold (scripts press them as buttons too).
    LeftTrigger,
    RightTrigger,
    StickUp,
    StickDown,
    StickLeft,
    StickRight,
    Count
};

struct PadState {
    bool connected = false;
    // The digital buttons (A to DpadRight); the analog rows are made from the values below.
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
    float stickX = 0, stickY = 0;             // left stick, -1..1, y down positive
    float leftTrigger = 0, rightTrigger = 0;  // 0..1

    bool& operator[](PadButton b) { return buttons[static_cast<std::size_t>(b)]; }
    bool operator[](PadButton b) const { return buttons[static_cast<std::size_t>(b)]; }
};

}  // namespace ml
