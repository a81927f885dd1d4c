#pragma once
// Scenes registered by name with a builder; load at once or in the background
// with activation held back. Name lookup ignores letter case ("level3" finds "Level3").
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ml {

class Scene;

// A background load. The scene is built at once but stays inactive until
// allowSceneActivation is true; progress then reads 0.9 (1.0 once active).
struct AsyncLoad {
    std::string sceneName;
    bool allowSceneActivation = false;
    bool isDone = false;
    float progress = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void add(const std::string& name, Builder builder);
    bool has(const std::string& name) const { return resolve(name).has_value(); }
    // The registered spelling of a name, found regardless of letter case.
    std::optional<std::string> resolve(const std::string& name) const;
    std::vector<std::string> names() const;

    // Request a change: it happens at the end of the current frame.
    // Unknown names are refused (false) and logged; the current scene stays.
    bool load(const std::string& name);
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);

    const std::string& activeName() const { return activeName_; }

private:
    friend class Runtime;
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::map<std::string, Entry> entries_;  // by lower-case name
    std::string activeName_;
    std::optional<std::string> pendingLoad_;
    std::shared_ptr<AsyncLoad> pendingAsync_;
    std::unique_ptr<Scene> staged_;  // built by an async load, not yet active
    std::function<void(const std::string&)> onUnknown_;
};

}  // namespace ml
