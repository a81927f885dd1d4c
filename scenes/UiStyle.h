#pragma once
// The look every scene shares: one palette, the margin, the card sprite, and the helpers that
// build labels, keys, cards, panels and dialogs from it (scenes/UiLayout.h nodes).
//
// Dark translucent cards over the view, bright values, muted captions, one accent colour per
// kind of key (green to go, red to stop, gold for rewards). Cards carry the sprite "card" (a
// rounded, softly lit rectangle); icon keys are a card with the icon as a child, so every key
// has the same backing and a full-size touch target.
// Layout trees name only the fields they set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <string>
#include <vector>

#include "scenes/UiLayout.h"

namespace ml::style {

// ---- colours ----
// A card over the driving view: nearly opaque, so that its texts keep 4.5:1 over a white sky.
inline constexpr Color kCard{0.04f, 0.07f, 0.12f, 0.9f};
inline constexpr Color kInset{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr Color kKey{0.10f, 0.15f, 0.23f, 0.9f};
inline constexpr Color kDim{0, 0, 0, 0.62f};  // behind a dialog
inline constexpr Color kDialog{0.10f, 0.14f, 0.21f, 1};     // opaque: nothing shows through a dialog
inline constexpr Color kSheet{0.12f, 0.16f, 0.24f, 0.97f};  // a menu dialog's card
inline constexpr Color kPanel{0.18f, 0.23f, 0.33f, 1};      // an opaque menu card
inline constexpr Color kBlue{0.22f, 0.48f, 0.86f, 1};
inline constexpr Color kGo{0.18f, 0.62f, 0.30f, 1};
inline constexpr Color kStop{0.82f, 0.20f, 0.17f, 1};
inline constexpr Color kGold{0.96f, 0.72f, 0.18f, 1};
inline constexpr Color kAccent{0.95f, 0.66f, 0.18f, 1};  // menu keys
inline constexpr Color kAmber{0.93f, 0.55f, 0.10f, 0.92f};
inline constexpr Color kQuiet{0.32f, 0.38f, 0.5f, 1};   // secondary keys
inline constexpr Color kMuted{0.70f, 0.77f, 0.86f, 1};  // captions
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kInk{0.10f, 0.08f, 0.05f, 1};  // text on a light or amber card
inline constexpr Color kClear{0, 0, 0, 0};

// ---- sizes ----
inline constexpr const char* kCardSprite = "card";
// Reference canvas 1280 x 720; every edge keeps this margin.
inline constexpr float kM = 16;

// ---- helpers ----
inline UiNode label(std::string name, UiPlace place, std::string text, float size = 28,
                    TextAlign align = TextAlign::Center, Color color = kWhite) {
    UiNode n{.name = std::move(name), .kind = UiKind::Label, .place = place, .text = std::move(text), .fontSize = size};
    n.align = align;
    n.textColor = color;
    return n;
}
// The same with the colour before the alignment.
inline UiNode label(std::string name, UiPlace place, std::string text, float size, Color color,
                    TextAlign align = TextAlign::Center) {
    return label(std::move(name), place, std::move(text), size, align, color);
}

inline UiNode button(const std::string& name, UiPlace place, const std::string& text, Color color = kAccent,
                     float fontSize = 30) {
    return {.name = name, .kind = UiKind::Button, .place = place, .text = text, .color = color, .fontSize = fontSize};
}

inline UiNode image(const std::string& name, UiPlace place, const std::string& sprite, Color color = {1, 1, 1, 1},
                    bool active = true) {
    return {.name = name,
            .kind = UiKind::Image,
            .place = place,
            .sprite = sprite,
            .color = color,
            .active = active,
            .raycast = false};
}

// A card that shows things and lets touches through to the driving view.
inline UiNode card(std::string name, UiPlace place, std::vector<UiNode> inside, Color color = kCard) {
    return {.name = std::move(name),
            .kind = UiKind::Panel,
            .place = place,
            .sprite = kCardSprite,
            .color = color,
            .raycast = false,
            .children = std::move(inside)};
}

// A key: a card with its icon inside ("<name>Icon"), the whole card being the touch target.
inline UiNode iconKey(std::string name, UiPlace place, std::string icon, Color color = kKey, float pad = 0.2f) {
    float inset = std::min(place.size.x, place.size.y) * pad;
    std::string iconName = name + "Icon";
    return {.name = std::move(name),
            .kind = UiKind::Button,
            .place = place,
            .sprite = kCardSprite,
            .color = color,
            .children = {{.name = std::move(iconName),
                          .kind = UiKind::Image,
                          .place = fill(inset, inset, inset, inset),
                          .sprite = std::move(icon),
                          .raycast = false}}};
}

// A key with a caption; a known icon name shows small at its left.
inline UiNode captionKey(std::string name, UiPlace place, std::string sprite, std::string caption, Color color = kBlue,
                         float size = 30) {
    return {.name = std::move(name),
            .kind = UiKind::Button,
            .place = place,
            .text = std::move(caption),
            .sprite = std::move(sprite),
            .color = color,
            .fontSize = size};
}

// A full-screen panel, hidden unless said otherwise.
inline UiNode screen(const std::string& name, Color color, std::vector<UiNode> children, bool active = false) {
    return {.name = name,
            .kind = UiKind::Panel,
            .place = fill(),
            .color = color,
            .active = active,
            .children = std::move(children)};
}

// A dimmed full-screen panel (it takes every touch) with a centred dialog: a coloured title
// band at the top, then the contents.
inline UiNode dialog(std::string name, Vec2 boxSize, std::string title, Color band, std::vector<UiNode> inside,
                     std::string titleName) {
    std::string box = name + "_Box";
    std::string bandName = name + "_Title";
    inside.insert(inside.begin(), card(std::move(bandName), at(kTop, {0, 0}, {boxSize.x, 84}),
                                       {label(std::move(titleName), fill(24, 0, 24, 0), std::move(title), 42)}, band));
    return {.name = std::move(name),
            .kind = UiKind::Panel,
            .place = fill(),
            .color = kDim,
            .active = false,
            .children = {{.name = std::move(box),
                          .kind = UiKind::Panel,
                          .place = at(kCenter, {0, 0}, boxSize),
                          .sprite = kCardSprite,
                          .color = kDialog,
                          .children = std::move(inside)}}};
}

// A dimmed full-screen dialog with a centred card: title, body text and its keys.
inline UiNode dialog(const std::string& name, const std::string& title, const std::string& body,
                     std::vector<UiNode> buttons, const std::string& cardName = "") {
    std::vector<UiNode> card = {label(name + "_Title", at(kTop, {0, 50}, {620, 60}), title, 40),
                                label(name + "_Body", at(kCenter, {0, -20}, {600, 120}), body, 28, kMuted)};
    for (auto& b : buttons) card.push_back(std::move(b));
    return screen(name, kDim,
                  {{.name = cardName.empty() ? name + "_Card" : cardName,
                    .kind = UiKind::Panel,
                    .place = at(kCenter, {0, 0}, {700, 400}),
                    .color = kSheet,
                    .children = std::move(card)}});
}

}  // namespace ml::style

#pragma GCC diagnostic pop
