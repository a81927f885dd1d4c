/*
 * Collects key, pad and pointer input between frames and turns it into key states that hold for
 * one frame. Pad buttons are mapped to game keys and merged with the keyboard in queueFrom, which
 * queues an event only when a key as a whole changes. beginFrame then replays the queue into the
 * held, pressed and released states, while pointer events wait to be taken separately.
 */
#include "platform/Input.h"

namespace ml {

namespace {
// A stick or trigger counts as pressed past kOn and as let go below kOff, so that a value
// resting near one threshold does not flicker.
constexpr float kOn = 0.5f, kOff = 0.3f;

// The previous state picks the threshold: 0.4 keeps a pressed input pressed but does not press a
// released one.
bool past(bool was, float value) {
    return was ? value > kOff : value > kOn;
}
}  // namespace

Key Input::padBinding(PadButton b) {
    switch (b) {
        case PadButton::A:
            return Key::Enter;
        case PadButton::B:
        case PadButton::Back:
            return Key::Back;
        case PadButton::X:
            return Key::Horn;
        case PadButton::Y:
            return Key::Camera;
        case PadButton::LeftBumper:
            return Key::Light;
        case PadButton::RightBumper:
            return Key::Camera;
        case PadButton::Start:
            return Key::Pause;
        case PadButton::DpadUp:
        case PadButton::StickUp:
            return Key::Up;
        case PadButton::DpadDown:
        case PadButton::StickDown:
        case PadButton::LeftTrigger:
            return Key::Down;
        case PadButton::DpadLeft:
        case PadButton::StickLeft:
            return Key::Left;
        case PadButton::DpadRight:
        case PadButton::StickRight:
            return Key::Right;
        case PadButton::RightTrigger:
        case PadButton::Count:
            break;
    }
    return Key::Count;
}

// Each source owns one bit of the key's mask, and the key is down while the mask is not zero. Y
// (16) and RightBumper (64) both hold Camera: letting go of Y leaves 64, so no release is queued.
void Input::queueFrom(Key key, unsigned source, bool down) {
    unsigned& held = sources_[idx(key)];
    const bool was = held != 0;
    held = down ? held | source : held & ~source;
    if ((held != 0) != was) keyQueue_.push_back({key, held != 0});
}

void Input::setPadButton(PadButton b, bool down) {
    if (pad_[b] == down) return;
    pad_[b] = down;
    const Key k = padBinding(b);
    // Bit 0 belongs to the keyboard, so pad buttons start at bit 1.
    if (k != Key::Count) queueFrom(k, 2u << static_cast<unsigned>(b), down);
}

void Input::queuePadButton(PadButton b, bool down) {
    setPadButton(b, down);
    if (b == PadButton::RightTrigger) padThrottle_ = down ? 1.0f : 0.0f;
}

void Input::queuePad(const PadState& pad) {
    if (!pad.connected) {
        // A pad unplugged lets go of everything it held.
        for (std::size_t i = 0; i < static_cast<std::size_t>(PadButton::Count); ++i)
            setPadButton(static_cast<PadButton>(i), false);
        padThrottle_ = 0;
        return;
    }
    // Copies only the digital rows; the analog ones are worked out below from their values and
    // their previous state.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(PadButton::DpadRight); ++i)
        setPadButton(static_cast<PadButton>(i), pad.buttons[i]);
    setPadButton(PadButton::LeftTrigger, past(pad_[PadButton::LeftTrigger], pad.leftTrigger));
    setPadButton(PadButton::RightTrigger, past(pad_[PadButton::RightTrigger], pad.rightTrigger));
    // Down is positive, so up is tested on the negated value: stickY -0.6 reads as 0.6 up.
    setPadButton(PadButton::StickUp, past(pad_[PadButton::StickUp], -pad.stickY));
    setPadButton(PadButton::StickDown, past(pad_[PadButton::StickDown], pad.stickY));
    setPadButton(PadButton::StickLeft, past(pad_[PadButton::StickLeft], -pad.stickX));
    setPadButton(PadButton::StickRight, past(pad_[PadButton::StickRight], pad.stickX));
    padThrottle_ = pad.rightTrigger < 0 ? 0 : pad.rightTrigger > 1 ? 1 : pad.rightTrigger;
}

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    for (const KeyEvent& e : keyQueue_) {
        std::size_t i = idx(e.key);
        // Compared with the state so far, so a press and release queued within one frame set both
        // flags and leave the key not held.
        if (e.down && !held_[i]) pressed_[i] = true;
        if (!e.down && held_[i]) released_[i] = true;
        held_[i] = e.down;
    }
    keyQueue_.clear();
    // Runs after the whole queue is applied, so the taker is asked at most once per key and frame.
    // Only the press is withdrawn.
    if (keyTaker_)
        for (std::size_t i = 0; i < pressed_.size(); ++i)
            if (pressed_[i] && keyTaker_(static_cast<Key>(i))) pressed_[i] = false;
}

std::vector<PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> out;
    // The swap empties the queue, so each event is handed out once.
    out.swap(pointerQueue_);
    return out;
}

}  // namespace ml
