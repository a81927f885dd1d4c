/*
 * Creates, finds, renames and hands over the objects of a scene. The list objects_ holds the
 * owning pointers, while byName_ groups raw pointers to the same objects by name, so the two must
 * change together. Both create and adopt add to the pair, release takes an object out of it, and
 * rename moves an object between name groups. Lookups by name skip destroyed objects, except
 * findAll, which returns the group as it stands.
 */
#include "platform/Scene.h"

#include <algorithm>

namespace ml {

Scene::~Scene() {
    for (auto& o : objects_) o->detachAll();
    // Children before parents is not needed: transforms only hold raw links among these objects.
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(std::move(name), this);
    GameObject& ref = *obj;
    byName_[ref.name()].push_back(&ref);
    objects_.push_back(std::move(obj));
    // With keepWorld false the local values stay as they are, so the new object is placed relative
    // to its parent.
    if (parent) ref.transform().setParent(&parent->transform(), false);
    return ref;
}

GameObject* Scene::find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->isDestroyed() && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* Scene::findAny(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->isDestroyed()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAll(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? std::vector<GameObject*>{} : it->second;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

// Must run while obj still carries its old name, because obj.name() is the key that finds the
// group to leave.
void Scene::rename(GameObject& obj, const std::string& newName) {
    auto& old = byName_[obj.name()];
    old.erase(std::remove(old.begin(), old.end(), &obj), old.end());
    if (old.empty()) byName_.erase(obj.name());
    auto& list = byName_[newName];
    // Keep creation order within one name.
    auto pos = std::find_if(list.begin(), list.end(), [&](GameObject* o) {
        // Iterators into objects_ serve as creation ranks. With objects_ A, B, C and a group
        // holding A and C, renaming B into it stops at C, the first later object, and gives A, B,
        // C.
        auto a = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
        auto b = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &obj; });
        return a > b;
    });
    list.insert(pos, &obj);
}

void Scene::remove(GameObject& obj) { release(obj); }

std::shared_ptr<GameObject> Scene::release(GameObject& obj) {
    auto& list = byName_[obj.name()];
    list.erase(std::remove(list.begin(), list.end(), &obj), list.end());
    if (list.empty()) byName_.erase(obj.name());
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &obj; });
    if (it == objects_.end()) return nullptr;
    // Ownership moves out before the slot is erased, so the object lives on for as long as the
    // caller keeps the result; remove drops it at once.
    auto keep = std::move(*it);
    objects_.erase(it);
    return keep;
}

void Scene::adopt(std::shared_ptr<GameObject> obj) {
    obj->scene_ = this;
    byName_[obj->name()].push_back(obj.get());
    objects_.push_back(std::move(obj));
}

}  // namespace ml
