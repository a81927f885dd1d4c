/*
 * Clamps each value it is given to the range, even with the limits swapped, and tells listeners
 * when setValue changes it.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace ml {

float Slider::clampValue(float v) const {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    for (auto fn : onValueChanged) fn(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

}  // namespace ml
