#pragma once
// Keys and pointers as the game sees them. Front ends queue raw events; the
// runtime turns them into per-frame key states and UI pointer events.
#include <array>
#include <functional>
#include <vector>

#include "platform/GamePad.h"
#include "platform/Math.h"

namespace ml {

// Enter presses the focused key of a menu (the pad's A does the same).
enum class Key { Back, Up, Down, Left, Right, Horn, Light, Camera, Pause, Fullscreen, Enter, Count };

struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    int id = 0;  // finger or mouse button; several may be down at once
    Phase phase = Phase::Down;
    Vec2 position{};  // reference-layout units (1280 × 720, origin top left)
    double time = 0;  // seconds on the front end's clock when it happened (0: not known)
};

class Input {
public:
    // Front ends call these at any time; they take effect at the next frame.
    // A key is held while any of its sources holds it: the keyboard, or a pad button bound to it.
    void queueKey(Key key, bool down) { queueFrom(key, kKeyboard, down); }
    // A pad's whole state, read once per frame; each button that changed presses or releases
    // the key it is bound to (padBinding), the sticks and triggers past their thresholds.
    void queuePad(const PadState& pad);
    // One pad button pressed or released on its own (scripts), as if the pad had moved.
    void queuePadButton(PadButton b, bool down);
    // The game key a pad button stands for (Key::Count: none; the right trigger is the throttle).
    static Key padBinding(PadButton b);
    // The right trigger's travel, 0..1, as the last pad state had it; a trigger pressed as a
    // button reads 1.
    float padThrottle() const { return padThrottle_; }
    void queuePointer(PointerEvent e) { pointerQueue_.push_back(e); }
    // Pointer events queued for the next frame.
    std::size_t queuedPointers() const { return pointerQueue_.size(); }

    bool getKey(Key k) const { return held_[idx(k)]; }
    bool getKeyDown(Key k) const { return pressed_[idx(k)]; }
    bool getKeyUp(Key k) const { return released_[idx(k)]; }

    // Something drawn over the whole game (an ad card) may take a key press for itself: when
    // the taker returns true the press is its own, and the game never sees the key go down.
    void setKeyTaker(std::function<bool(Key)> taker) { keyTaker_ = std::move(taker); }

    // Called by the runtime at the start of the input phase.
    void beginFrame();
    std::vector<PointerEvent> takePointerEvents();

private:
    static constexpr unsigned kKeyboard = 1;
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    void queueFrom(Key key, unsigned source, bool down);
    void setPadButton(PadButton b, bool down);
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<KeyEvent> keyQueue_;
    std::vector<PointerEvent> pointerQueue_;
    std::function<bool(Key)> keyTaker_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{}, pressed_{}, released_{};
    std::array<unsigned, static_cast<std::size_t>(Key::Count)> sources_{};  // who holds each key, as queued
    PadState pad_;  // the pad as last queued (analog rows as buttons, with their hysteresis)
    float padThrottle_ = 0;
};

}  // namespace ml
