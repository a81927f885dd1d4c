/*
 * Defines the object that owns its components and embeds its transform. addComponent() builds a
 * component, records how to copy it and passes both to attach(), which sets the owner and runs the
 * hooks. Lookups go through the components in the order they were added and match by dynamic_cast,
 * so asking for a base type finds derived ones. The templates, and the inline members that need
 * the complete GameObject, are defined here too.
 */
#pragma once
// A scene object: a name, an active flag, a transform and its components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace ml {

class Scene;
class Behaviour;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    std::string tag;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    void setParent(GameObject* parent, bool keepWorld = true);
    // The first direct or indirect child with this name (inactive ones included).
    GameObject* findChild(const std::string& name) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        // The constructor runs before the component has an owner, so it must not call gameObject()
        // or transform(); onAttach() is the first place where it can.
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        CloneFn clone = nullptr;
        // Remembers the concrete type, which is lost once the component is stored as a Component.
        // A type that cannot be copied keeps a null clone, so check before calling it.
        if constexpr (std::is_copy_constructible_v<T>)
            clone = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        attach(std::move(owned), clone);
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.comp.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.comp.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // Each level of the recursion tests this again, so an inactive child hides its whole
        // subtree. The object's own components are tried before its children's.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    std::vector<Behaviour*> behaviours() const;
    std::size_t componentCount() const { return components_.size(); }

    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }
    // Empty unless a shared_ptr owns the object, so an object on the stack yields an expired
    // pointer.
    std::weak_ptr<GameObject> weak() { return weak_from_this(); }

private:
    friend class Scene;
    friend class Runtime;
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);
    struct Slot {
        std::unique_ptr<Component> comp;
        CloneFn clone;
    };
    void attach(std::unique_ptr<Component> c, CloneFn clone);
    void detachAll();

    std::string name_;
    Scene* scene_;
    bool active_ = true;
    bool destroyed_ = false;
    Transform transform_;
    // Declared after transform_, so components are destroyed first, while the transform and the
    // name still exist.
    std::vector<Slot> components_;
};

template <class T>
Ref<T>::Ref(T* target) {
    if (!target) return;
    if constexpr (std::is_base_of_v<GameObject, T>) {
        owner_ = target->weak();
    } else {
        // A component is tracked through its object's lifetime, so it must be attached before a
        // Ref to it is made.
        owner_ = target->gameObject().weak();
    }
    ptr_ = target;
}

inline Transform& Component::transform() const { return owner_->transform(); }

}  // namespace ml
