#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

// A picture by sprite name, tinted, optionally filled part-way (bars, dials).
class Image final : public Component {
public:
    enum class Fill { None, Horizontal, Vertical, Radial };
    Image() = default;
    explicit Image(std::string sprite, Color tint = {1, 1, 1, 1}) : sprite(std::move(sprite)), color(tint) {}

    std::string sprite;  // empty: a plain rectangle in `color`
    Color color{1, 1, 1, 1};
    Fill fill = Fill::None;
    float fillAmount = 1.0f;
    bool raycastTarget = true;
    bool preserveAspect = false;
};

// A texture drawn as it is (train pictures, level thumbnails).
class RawImage final : public Component {
public:
    RawImage() = default;
    explicit RawImage(std::string texture) : texture(std::move(texture)) {}
    std::string texture;
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

}  // namespace ml
