#pragma once
// Menus without touching: the arrow keys (and a pad's d-pad or stick) move a focus among the
// keys of the panel on top, Enter (the pad's A) presses the focused one. Back stays the
// game's own (each scene decides what it closes).
//
// The panel on top is the topmost element that takes touches over the whole canvas (a
// dialog's dimmed screen, a menu page); while there is none (the driving view) the arrow
// keys are the game's and nothing has the focus. A key can take the focus when a finger
// could tap it: active, interactable, in that panel and not covered at its centre (or in a
// scrolling strip of that panel, which scrolls to show it).
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace ml {

class Button;
class GameObject;
class UiSystem;

class FocusNavigator {
public:
    // Step 3 of the frame, after the pointer events: follows the panel on top and the keys.
    void update(UiSystem& ui, const Input& in);
    // A finger or the mouse is in use: the ring hides until the next arrow key.
    void pointerUsed() { ringShown_ = false; }

    // Whether a panel covers the canvas (the arrow keys belong to the menus then), as found
    // in the last frame in which a key went down (or the ring was shown).
    bool onPanel() const { return onPanel_; }
    GameObject* focused() const;
    // The focused key's object while its ring is shown (the renderer draws it), else null.
    GameObject* ring() const { return ringShown_ ? focused() : nullptr; }
    std::string focusedName() const;

    // The keys that can take the focus now, in draw order.
    std::vector<Button*> candidates(UiSystem& ui) const;
    // Where an arrow key moves the focus from `from` among `keys` (null: nowhere that way).
    Button* step(const std::vector<Button*>& keys, const Button& from, Key arrow) const;

private:
    GameObject* topPanel(UiSystem& ui) const;
    void focus(UiSystem& ui, Button* b);
    Button* firstFocus(const std::vector<Button*>& keys) const;
    Button* nearest(const std::vector<Button*>& keys, const Button& from, Vec2 dir) const;

    Ref<Button> focused_;
    Ref<GameObject> panel_;
    bool onPanel_ = false;
    bool ringShown_ = false;
};

}  // namespace ml
