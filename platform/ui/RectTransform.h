#pragma once
// Anchored layout of a UI element inside its parent's rectangle.
// Reference layout: 1280 × 720 units, origin top left, y grows downward;
// anchor (0, 0) is the parent's top-left corner and (1, 1) its bottom-right.
#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};   // pivot offset from the anchor reference point
    Vec2 sizeDelta{100, 100};  // size minus the span of the anchors
    // Grows this element and everything it holds, as one, around its pivot: sizes, offsets
    // and text (the player's larger text). 1 lays it out as designed.
    float grow = 1;

    // Edge offsets: of the top-left corner from anchorMin, of the bottom-right from anchorMax.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // Helpers for layouts: a fixed-size box anchored at one point, or stretched with margins.
    void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
    void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // Rectangle in reference units, as the UI system's layout makes it (on demand: reading it
    // lays the scenes out first if anything may have moved since).
    const Rect& rect() const;
    // `zoom`: how much the parents have grown (offsets and sizes are multiplied by it); the
    // element's own `grow` is not applied.
    Rect computeIn(const Rect& parent, float zoom = 1) const;
    void setRect(const Rect& r) { rect_ = r; }
    // How much the element is drawn larger than designed (its parents' grows and its own), as
    // the last layout found it; texts are drawn this much larger.
    float zoom() const { return parentZoom_ * grow; }
    float parentZoom() const { return parentZoom_; }
    void setParentZoom(float z) { parentZoom_ = z; }

private:
    Rect rect_;
    float parentZoom_ = 1;
};

}  // namespace ml
