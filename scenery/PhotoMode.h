#pragma once
// Photo mode, opened from the pause panel: the HUD and the panels go, a camera of its own
// orbits the train (a drag or the left and right keys turn it, the up and down keys or the
// zoom slider bring it nearer or further), the shutter (its key, Enter or the pad's A) takes
// the picture without any UI, and Back (its key, Escape or the pad's B) returns to the pause
// panel. The journey stays paused throughout; the camera moves on unscaled time.
// It also keeps the picture of a journey's last moment, for the completion panel's share key.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

namespace ml {

class PhotoMode final : public Behaviour {
public:
    std::vector<Ref<GameObject>> hidden;  // what photo mode puts away (the HUD and panel canvases)
    Ref<GameObject> photoCanvas;          // its own keys
    Ref<GameObject> cameraObject;         // the orbiting camera, active only in photo mode
    Ref<GameObject> target;               // what it orbits
    Ref<Slider> zoom;                     // 0: nearest, 1: furthest
    Ref<GameObject> completionPanel;      // when it first shows, the view is kept for sharing

    static constexpr float kNearest = 8, kFurthest = 90;

    bool isOpen() const { return open_; }
    void open();
    void close();
    void shutter();
    void update() override;
    void onDestroy() override;

    float yaw() const { return yaw_; }
    float distance() const;

private:
    void pointer(const PointerEvent& e);
    void place();
    bool open_ = false;
    bool completedSeen_ = false;
    float yaw_ = 150, pitch_ = 18;
    int finger_ = -1;
    Vec2 last_{};
    std::function<void(const PointerEvent&)> worldPointer_;  // the driving view's, while open
};

}  // namespace ml
