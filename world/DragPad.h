#pragma once
// The touch pad of the on-screen controls: drags on the driving view (pointer events
// that hit no widget) become axis values, horizontal to the right and vertical upward,
// one unit per `unitsPerAxis` reference units of finger travel. Each binding acts only
// while its camera is the one being looked through, so that a drag turns the view on
// screen and nothing else. The left and right arrow keys, held, turn the view the same
// way at `keyAxisPerSecond` (game time: a paused journey's view stands still).
#include <functional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/render/Camera.h"

namespace ml {

class DragPad : public Behaviour {
public:
    struct Binding {
        Ref<Camera> whileLookingThrough;               // empty: always
        std::function<void(float, float)> onAxis;      // horizontal, vertical
        std::function<void()> onDragStart, onDragEnd;  // optional
    };
    std::vector<Binding> bindings;
    float unitsPerAxis = 20;
    float keyAxisPerSecond = 10;

    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    // What the UI system forwards (public for scripts and tests).
    void pointer(const PointerEvent& e);

private:
    bool live(const Binding& b) const;
    void release();
    inline static const DragPad* hookOwner_ = nullptr;  // whose lambda the UI system holds
    int finger_ = -1;
    bool keyLook_ = false;  // an arrow key is turning the view
    Vec2 last_{};
};

}  // namespace ml
