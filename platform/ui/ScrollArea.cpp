#include "platform/ui/ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace ml {

namespace {

double now(const GameObject& o) {
    Scene* s = o.scene();
    return s && s->runtime() ? s->runtime()->time().unscaledTime : 0;
}

}  // namespace

float ScrollArea::scrollBy(float dx) {
    auto* frame = gameObject().getComponent<RectTransform>();
    if (!content || !frame || dx == 0) return 0;
    const Rect f = frame->rect(), c = content->rect();
    // Keep the left edge at or left of the frame's, the right edge at or right of it.
    float lo = std::min(0.0f, (f.x + f.w) - (c.x + c.w)), hi = std::max(0.0f, f.x - c.x);
    dx = std::clamp(dx, lo, hi);
    if (dx == 0) return 0;
    // Offsets are in the content's design units: a grown strip moves with the finger.
    const float z = content->parentZoom() > 0 ? content->parentZoom() : 1;
    content->setOffsetMin(content->offsetMin() + Vec2{dx / z, 0});
    content->setOffsetMax(content->offsetMax() + Vec2{dx / z, 0});
    if (Scene* s = gameObject().scene(); s && s->runtime()) s->runtime()->ui().invalidate();
    return dx;
}

void ScrollArea::beginDrag(float x, double time) {
    eventTimes_ = time > 0;
    dragging_ = true;
    velocity_ = 0;
    lastX_ = sampleX_ = x;
    lastTime_ = lastMoveTime_ = eventTimes_ ? time : now(gameObject());
    for (auto fn : std::vector(onDragStart)) fn();
}

void ScrollArea::dragTo(float x, double time) {
    if (!dragging_) return;
    scrollBy(x - lastX_);
    double t = eventTimes_ && time > 0 ? time : now(gameObject());
    if (x != lastX_) lastMoveTime_ = t;
    // The speed over the last stretch, smoothed; moves of one instant add up to one sample.
    if (t > lastTime_) {
        float v = static_cast<float>((x - sampleX_) / (t - lastTime_));
        velocity_ = velocity_ == 0 ? v : 0.6f * v + 0.4f * velocity_;
        lastTime_ = t;
        sampleX_ = x;
    }
    lastX_ = x;
}

void ScrollArea::endDrag(double time) {
    if (!dragging_) return;
    dragging_ = false;
    // A finger that rested a tenth of a second before it lifted throws nothing.
    double t = eventTimes_ && time > 0 ? time : now(gameObject());
    if (t - lastMoveTime_ > 0.1) velocity_ = 0;
}

void ScrollArea::update() {
    if (dragging_ || velocity_ == 0) return;
    float dt = runtime().time().unscaledDeltaTime;
    if (scrollBy(velocity_ * dt) == 0) {
        velocity_ = 0;  // reached an end
        return;
    }
    velocity_ *= std::exp(-kFriction * dt);
    if (std::abs(velocity_) < kMinSpeed) velocity_ = 0;
}

}  // namespace ml
