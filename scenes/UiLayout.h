#pragma once
// UI described as a tree of nodes that reads like a layout, then built into
// scene objects: panels, buttons, labels, images, raw images and sliders.
//
//   buildUi(scene, canvas, {.name = "pausePanel", .kind = UiKind::Panel, .place = fill(),
//                           .color = kDim, .active = false, .children = {
//       {.name = "resumeBtn", .kind = UiKind::Button, .place = at(kCenter, {0, -60}, {320, 96}),
//        .text = "Resume"},
//   }});
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/ui/Label.h"

namespace ml {

enum class UiKind { Panel, Button, Label, Image, RawImage, Slider, Empty };

// Where a node sits in its parent: anchor point, pivot offset, size; or stretched with margins.
struct UiPlace {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
};

inline constexpr Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kCenter{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};

// A box of `size` whose pivot (default: same as the anchor) sits `position` away from `anchor`.
inline UiPlace at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }
inline UiPlace at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) { return {anchor, anchor, pivot, position, size}; }
// Fills the parent, less the margins.
inline UiPlace fill(float left = 0, float top = 0, float right = 0, float bottom = 0) {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (top - bottom) * 0.5f}, {-(left + right), -(top + bottom)}};
}

struct UiNode {
    std::string name;
    UiKind kind = UiKind::Panel;
    UiPlace place = ml::fill();
    std::string text;     // labels, and the caption of a button
    std::string sprite;   // images and buttons (sprite name), raw images (texture)
    Color color{1, 1, 1, 1};      // panel / image / button tint
    Color textColor{1, 1, 1, 1};  // label or caption colour
    float fontSize = 28;
    TextAlign align = TextAlign::Center;
    bool active = true;
    bool interactable = true;
    bool raycast = true;          // panels, images and sliders take touches unless false
    float minValue = 0, maxValue = 1, value = 0;  // sliders
    bool vertical = false;                        // sliders
    float fillAmount = -1;        // images: fill amount (0..1) when >= 0
    std::vector<UiNode> children;
};

// A canvas root object for a scene (sortOrder: higher draws on top).
GameObject& makeCanvas(Scene& scene, const std::string& name, int sortOrder = 0);
// Builds the node and its children under `parent`; returns the node's object.
GameObject& buildUi(Scene& scene, GameObject& parent, const UiNode& node);
// Builds several nodes under `parent`.
void buildUi(Scene& scene, GameObject& parent, const std::vector<UiNode>& nodes);
// Every key of the scene by these names is its panel's main action: the keyboard and pad
// focus starts there (platform/ui/FocusNavigator.h).
void markMainActions(Scene& scene, const std::vector<std::string>& names);

}  // namespace ml
