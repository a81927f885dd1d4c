#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace ml {

class Slider final : public Component {
public:
    // The knob's radius as a share of the track's thickness. The knob is centred on the value's
    // point, so at either end it reaches this far past the rectangle, and takes touches there too.
    static constexpr float kKnobRadius = 0.45f;
    enum class Direction { LeftToRight, BottomToTop };
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Direction direction = Direction::LeftToRight;
    std::vector<std::function<void(float)>> onValueChanged;
    // A finger goes down on the slider / lets go of it (hold-to-steer sliders).
    std::vector<std::function<void()>> onPointerDown;
    std::vector<std::function<void()>> onPointerUp;
    // Shown only: a mark across the track at this value and the part above it dimmed, where
    // moving further does nothing (a value outside the range shows no mark).
    float capValue = -1;

    float value() const { return value_; }
    float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }
    // Clamps (and rounds for whole numbers); notifies listeners when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    bool isHeld() const { return held_ > 0; }

private:
    friend class UiSystem;
    float clampValue(float v) const;
    float value_ = 0;
    int held_ = 0;
};

}  // namespace ml
