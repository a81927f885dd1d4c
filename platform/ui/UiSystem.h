#pragma once
// Layout and pointer routing for every canvas of the running scenes.
// Widgets are state; drawing them is the renderer's job (it walks drawList()).
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"

namespace ml {

class Scene;
class GameObject;
class Button;
class Slider;
class ScrollArea;

class UiSystem {
public:
    // The canvas in reference units: 720 high, as wide as the window's aspect makes it.
    Vec2 canvasSize{1280, 720};
    // The canvas for a window of this shape: 720 units high and as wide as the aspect makes
    // it, but never narrower than 1280; on a screen narrower than 16:9 (4:3, 16:10) it is
    // taller instead, so that a layout made for 1280 x 720 keeps its width.
    static Vec2 canvasFor(float width, float height);
    // What a notch, rounded corners or the system's own bars cover at each edge, in canvas
    // units. A screen's backdrops still reach the edges; every key and text stays inside.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    Insets safeInsets;
    // The canvas less the insets.
    Rect safeRect() const;
    // Panels open and close with a fade only (the player chose calmer motion).
    bool calmTransitions = false;
    // Nothing is laid out, drawn or touched (a picture of the view alone).
    bool hideAll = false;

    // Lays out every active UI element of these scenes, in draw order.
    void layout(const std::vector<Scene*>& scenes);
    // The layout is made on demand, at most once between two invalidations: the
    // runtime invalidates it every frame and at scene changes, and the first
    // question (a hit test, the draw list) lays out the scenes `scenes()` names.
    std::function<std::vector<Scene*>()> scenes;
    void invalidate() { stale_ = true; }
    void ensureLayout();
    // Elements in draw order (back to front).
    const std::vector<RectTransform*>& drawList() {
        ensureLayout();
        return drawList_;
    }

    // The topmost active raycast target under p, or null.
    GameObject* hitTest(Vec2 p);
    void handle(const std::vector<PointerEvent>& events);

    // The keyboard and pad focus of the menus.
    FocusNavigator& focus() { return focus_; }
    const FocusNavigator& focus() const { return focus_; }

    // Pointer events that hit no widget (touch look on the driving view).
    std::function<void(const PointerEvent&)> onWorldPointer;

    // Where a slider at `value` would be touched (scripts drag sliders like fingers do).
    static Vec2 sliderPoint(const Slider& s, float value);
    void forget(GameObject& obj);

private:
    struct Capture {
        Button* button = nullptr;
        Slider* slider = nullptr;
        GameObject* object = nullptr;
        bool world = false;
        ScrollArea* scroll = nullptr;  // the touch may turn into a drag of this area
        GameObject* scrollObject = nullptr;
        Vec2 start{};
        bool scrolling = false;
    };
    void dragSlider(Slider& s, Vec2 p);
    std::vector<RectTransform*> drawList_;
    bool stale_ = true;
    FocusNavigator focus_;
    std::unordered_map<int, Capture> captures_;
};

}  // namespace ml
