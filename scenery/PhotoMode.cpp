/*
 * Swaps the driving view for an orbiting camera and back. While open, touches on the world reach
 * pointer(), which changes yaw and pitch, update() adds the keys, and place() turns the angles and
 * the zoom into a camera pose. open() borrows the UI's world pointer handler, so close() or
 * onDestroy() has to hand it back.
 */
#include "scenery/PhotoMode.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"

namespace ml {

float PhotoMode::distance() const {
    // Without a slider the distance is 8 + 82 * 0.3 = 32.6 units.
    const float t = zoom ? zoom->normalizedValue() : 0.3f;
    return kNearest + (kFurthest - kNearest) * t;
}

void PhotoMode::open() {
    if (open_ || !target) return;
    open_ = true;
    for (auto& h : hidden)
        if (h) h->setActive(false);
    if (photoCanvas) photoCanvas->setActive(true);
    if (cameraObject) cameraObject->setActive(true);
    // Touches on the view turn the camera now; the driving view gets them back on close.
    UiSystem& ui = runtime().ui();
    worldPointer_ = ui.onWorldPointer;
    // The Ref is tested at each call, so a handler that outlives this component does nothing.
    Ref<PhotoMode> self(this);
    ui.onWorldPointer = [self](const PointerEvent& e) {
        if (self) self->pointer(e);
    };
    finger_ = -1;
    place();
    runtime().events().emit("photoMode", {{"open", true}});
}

void PhotoMode::close() {
    if (!open_) return;
    open_ = false;
    runtime().ui().onWorldPointer = worldPointer_;
    worldPointer_ = nullptr;
    if (cameraObject) cameraObject->setActive(false);
    if (photoCanvas) photoCanvas->setActive(false);
    for (auto& h : hidden)
        if (h) h->setActive(true);
    runtime().events().emit("photoMode", {{"open", false}});
}

void PhotoMode::shutter() {
    if (open_) runtime().photos().request({true});
}

void PhotoMode::onDestroy() {
    if (open_) runtime().ui().onWorldPointer = worldPointer_;
}

void PhotoMode::pointer(const PointerEvent& e) {
    if (e.phase == PointerEvent::Phase::Down) {
        // The first finger down owns the drag until it lifts; -1 means none, and other fingers are
        // ignored meanwhile.
        if (finger_ < 0) {
            finger_ = e.id;
            last_ = e.position;
        }
        return;
    }
    if (e.id != finger_) return;
    if (e.phase == PointerEvent::Phase::Move) {
        yaw_ += (e.position.x - last_.x) * 0.3f;
        // Stopping at 80 degrees keeps the camera short of the vertical, where looking at the
        // centre leaves no clear up direction.
        pitch_ = std::clamp(pitch_ + (e.position.y - last_.y) * 0.2f, 3.0f, 80.0f);
        last_ = e.position;
        place();
    } else {
        finger_ = -1;
    }
}

void PhotoMode::place() {
    if (!cameraObject || !target) return;
    const Vec3 centre = target->transform().position() + Vec3{0, 2, 0};
    const Quat turn = Quat::euler(pitch_, yaw_, 0);
    const Vec3 eye = centre + turn * Vec3{0, 0, -distance()};
    cameraObject->transform().setPosition(eye);
    cameraObject->transform().setRotation(Quat::lookRotation(centre - eye));
}

void PhotoMode::update() {
    // The journey's last moment, kept for the completion panel's share key.
    if (!completedSeen_ && completionPanel && completionPanel->activeInHierarchy()) {
        // Set once and not cleared, so the panel showing again takes no second picture. This comes
        // before the open_ test because the journey can end with photo mode closed.
        completedSeen_ = true;
        runtime().photos().request({false});
    }
    if (!open_) return;
    const Input& in = runtime().input();
    const float dt = runtime().time().unscaledDeltaTime;
    if (in.getKeyDown(Key::Back)) {
        close();
        return;
    }
    if (in.getKeyDown(Key::Enter)) shutter();
    const float turn = (in.getKey(Key::Right) ? 1.0f : 0.0f) - (in.getKey(Key::Left) ? 1.0f : 0.0f);
    yaw_ += turn * 70 * dt;
    if (zoom) {
        const float z = (in.getKey(Key::Down) ? 1.0f : 0.0f) - (in.getKey(Key::Up) ? 1.0f : 0.0f);
        // Scaled by the slider's own range, so a held key crosses it in about 1.7 seconds whatever
        // the limits.
        if (z != 0) zoom->setValue(zoom->value() + z * 0.6f * dt * (zoom->maxValue - zoom->minValue));
    }
    place();
}

}  // namespace ml
