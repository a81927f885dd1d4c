#pragma once
#include <memory>

namespace ml {

class GameObject;
class Transform;
class Runtime;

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

    // The runtime of the scene this object is in. Hooks, routines and delayed calls run only
    // while that scene is live, so there it is always set; anywhere else it asserts.
    Runtime& runtime() const;
    // The same, or null while the scene is not live: it is being built, it was staged by a
    // background load and not activated yet, or it was made by hand. For code that can run
    // then (a destructor, a setter a builder calls) and has nothing to do without a runtime.
    Runtime* liveRuntime() const;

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
