#pragma once
#include <vector>

#include "platform/Math.h"

namespace ml {

class GameObject;

// Position, rotation and scale of an object, relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    void setParent(Transform* parent, bool keepWorld = true);

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    // Turns the forward axis toward the target point, with the world's up as up.
    void lookAt(Vec3 target);
    // Moves along the object's own axes (local space) or the world's.
    void translate(Vec3 delta, bool selfSpace = true);
    void rotate(Vec3 eulerDegrees, bool selfSpace = true);
    Vec3 transformPoint(Vec3 local) const;

private:
    friend class GameObject;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace ml
