/*
 * Implements naming, activation, child lookup and component attachment for scene objects. An
 * object counts as active only if it and all its ancestors are, so that state is worked out by
 * walking up the parents, not stored. Changes are passed to the scene and its runtime when there
 * are any.
 */
#include "platform/GameObject.h"

#include "platform/Behaviour.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace ml {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    // Runs before name_ changes, so the scene can still read the old name from the object.
    if (scene_) scene_->rename(*this, name);
    name_ = std::move(name);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    Runtime* rt = scene_ ? scene_->runtime() : nullptr;
    bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
    active_ = active;
    // Under an inactive parent the effective state stays the same, so only reportActive() is
    // called.
    if (rt && parentActive && !destroyed_) rt->hierarchyActivationChanged(*this, active);
    if (rt) rt->reportActive(*this);
}

GameObject* GameObject::parent() const { return transform_.parent() ? &transform_.parent()->gameObject() : nullptr; }

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    transform_.setParent(parent ? &parent->transform() : nullptr, keepWorld);
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (Transform* c : transform_.children()) {
        if (c->gameObject().name() == name) return &c->gameObject();
        // Searches a child's whole subtree before its next sibling, so a deeper match can win over
        // a later direct child.
        if (GameObject* g = c->gameObject().findChild(name)) return g;
    }
    return nullptr;
}

std::vector<Behaviour*> GameObject::behaviours() const {
    std::vector<Behaviour*> out;
    for (auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.comp.get())) out.push_back(b);
    return out;
}

void GameObject::attach(std::unique_ptr<Component> c, CloneFn clone) {
    // Set before onAttach(), which may need the owner. A copied component also arrives with its
    // template's owner_, which this replaces.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back({std::move(c), clone});
    raw->onAttach();
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && scene_ && scene_->runtime()) scene_->runtime()->behaviourAdded(*b);
}

void GameObject::detachAll() {
    for (auto& c : components_) c.comp->onDetach();
}

}  // namespace ml
