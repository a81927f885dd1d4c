/*
 * Turns key events queued between frames into held, pressed and released states that last one
 * input phase.
 */
#include "platform/Input.h"

namespace ml {

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    for (const KeyEvent& e : keyQueue_) {
        std::size_t i = idx(e.key);
        // Only a change counts, so repeated downs are ignored; down then up in one frame sets both
        // flags.
        if (e.down && !held_[i]) pressed_[i] = true;
        if (!e.down && held_[i]) released_[i] = true;
        held_[i] = e.down;
    }
    keyQueue_.clear();
    if (keyTaker_)
        for (std::size_t i = 0; i < pressed_.size(); ++i)
            if (pressed_[i] && keyTaker_(static_cast<Key>(i))) pressed_[i] = false;
}

std::vector<PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> out;
    out.swap(pointerQueue_);
    return out;
}

}  // namespace ml
