#include "trackside/Crossing_Barrier.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"

namespace ml {

void Crossing_Barrier::start() {
    for (const Ref<GameObject>& a : arms) base_.push_back(a ? a->transform().localRotation : Quat{});
    if (closing()) angle_ = 1;  // a train already on it: the arms are down from the start
    update();
}

bool Crossing_Barrier::closing() const {
    Vec3 at = transform().position();
    // The line runs along the crossing's own X axis (the road along its Z axis).
    Vec3 along = transform().rotation() * Vec3{1, 0, 0};
    for (const Ref<GameObject>& t : trains) {
        if (!t || !t->activeInHierarchy()) continue;
        Vec3 d = t->transform().position() - at;
        float side = std::fabs(dot(d, transform().rotation() * Vec3{0, 0, 1}));
        if (side > 30) continue;  // not on this line
        Vec3 fwd = t->transform().forward();
        if (std::fabs(dot(fwd, along)) < 0.2f) continue;  // not running along the line
        // Distance still to run to the crossing, in the train's own direction of travel.
        float toGo = -dot(d, fwd);
        if (toGo > -behind && toGo < ahead) return true;
    }
    return false;
}

void Crossing_Barrier::update() {
    float target = closing() ? 1.0f : 0.0f;
    float step = runtime().time().deltaTime * degreesPerSecond / 90.0f;
    angle_ = angle_ < target ? std::min(target, angle_ + step) : std::max(target, angle_ - step);
    // Raised, an arm's tip points up.
    const float up = (Quat::euler(0, 0, 85) * Vec3{1, 0, 0}).y > 0 ? 85.0f : -85.0f;
    for (std::size_t i = 0; i < arms.size() && i < base_.size(); ++i)
        if (arms[i]) arms[i]->transform().localRotation = base_[i] * Quat::euler(0, 0, up * (1 - angle_));
}

}  // namespace ml
