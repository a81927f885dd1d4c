#pragma once
#include <memory>

namespace ml {

class GameObject;
class Transform;

// Anything attached to a scene object. Components live exactly as long as their object.
class Component {
public:
    Component() = default;
    Component(const Component&) = default;  // copied when a template object is copied
    Component& operator=(const Component&) = default;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled = true;

protected:
    // Called once the component is attached (owner known), before any behaviour hook.
    virtual void onAttach() {}
    // Called when the object is being removed for good.
    virtual void onDetach() {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
};

}  // namespace ml
