#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace ml {

// A pressable element. Click: pressed and released over the button while
// interactable. Press and release listeners serve hold-to-act buttons.
class Button final : public Component {
public:
    bool interactable = true;
    // The key a panel's keyboard focus starts on (PLAY, Next, Resume).
    bool mainAction = false;
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPress;
    std::vector<std::function<void()>> onRelease;

    bool isPressed() const { return pressed_ > 0; }
    void click() {
        for (auto fn : onClick) fn();
    }

private:
    friend class UiSystem;
    int pressed_ = 0;  // pointers holding it
};

}  // namespace ml
