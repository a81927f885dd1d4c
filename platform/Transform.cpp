/*
 * Links transforms into a tree and converts between local and world values. Only local values are
 * stored; world position, rotation and scale are worked out by walking up the parents on each
 * call. The world setters turn their argument into local values of the current parent, so the link
 * must be in place before they run.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace ml {

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose has to be read before the links change, since afterwards it would come from
    // the new parent. Scale is not kept.
    Vec3 pos = position();
    Quat rot = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
    }
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

// Scales, then rotates, then moves the point, and repeats this in each parent up to the root.
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vec3 inParent = localPosition + localRotation * scaled;
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition) : localPosition; }

void Transform::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Undoes the parent's move, rotation and scale in turn. With an unrotated root parent at x=10
    // and scale 2, world x=14 gives 4, then local x=2. An axis with zero scale can't be undone and
    // gets 0.
    Vec3 rel = parent_->rotation().conjugate() * (world - parent_->position());
    Vec3 s = parent_->lossyScale();
    localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(Quat world) {
    localRotation = parent_ ? normalize(parent_->rotation().conjugate() * world) : normalize(world);
}

void Transform::lookAt(Vec3 target) {
    Vec3 dir = target - position();
    // A target at almost the same point gives no usable direction, so the rotation stays.
    if (length(dir) < 1e-6f) return;
    setRotation(Quat::lookRotation(dir));
}

void Transform::translate(Vec3 delta, bool selfSpace) {
    setPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 e, bool selfSpace) {
    Quat q = Quat::euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (selfSpace)
        localRotation = normalize(localRotation * q);
    else
        setRotation(q * rotation());
}

}  // namespace ml
