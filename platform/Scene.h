#pragma once
// The objects of one scene, with lookup by exact name.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/TriggerIndex.h"

namespace ml {

class Runtime;
class Canvas;

class Scene {
public:
    // `builtFor`: the runtime the scene is made for; null for a scene made by hand.
    explicit Scene(std::string name, Runtime* builtFor = nullptr) : name_(std::move(name)), builtFor_(builtFor) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    GameObject& create(std::string name, GameObject* parent = nullptr);

    // The first object with this name that is active in the hierarchy.
    GameObject* find(const std::string& name) const;
    // The first object with this name, active or not.
    GameObject* findAny(const std::string& name) const;
    std::vector<GameObject*> findAll(const std::string& name) const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    TriggerIndex& triggers() { return triggers_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // The runtime that runs this scene, set only while it is live: never while it is being built.
    Runtime* runtime() const { return runtime_; }
    // The runtime the scene is made for, known from the start: what its builder reads the
    // settings, the sounds and the quality from. Null for a scene made by hand.
    Runtime* builtFor() const { return builtFor_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class Canvas;
    void rename(GameObject& obj, const std::string& newName);
    void remove(GameObject& obj);
    std::shared_ptr<GameObject> release(GameObject& obj);
    void adopt(std::shared_ptr<GameObject> obj);

    std::string name_;
    Runtime* builtFor_;
    Runtime* runtime_ = nullptr;  // set while the scene is live
    std::vector<std::shared_ptr<GameObject>> objects_;  // creation order
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    TriggerIndex triggers_;
    std::vector<Canvas*> canvases_;
};

}  // namespace ml
