/*
 * Registers scene builders and records requests to change scene. Builders are keyed by lower-case
 * name, while each entry keeps its registered spelling, and that spelling is what a request
 * stores. Neither load nor loadAsync runs a builder here; they only leave a pending request, and a
 * later one of the same kind replaces it.
 */
#include "platform/SceneManager.h"

#include <algorithm>
#include <cctype>

#include "platform/Scene.h"

namespace ml {

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void SceneManager::add(const std::string& name, Builder builder) { entries_[lower(name)] = {name, std::move(builder)}; }

std::optional<std::string> SceneManager::resolve(const std::string& name) const {
    auto it = entries_.find(lower(name));
    if (it == entries_.end()) return std::nullopt;
    return it->second.name;
}

std::vector<std::string> SceneManager::names() const {
    std::vector<std::string> out;
    for (auto& [k, e] : entries_) out.push_back(e.name);
    return out;
}

bool SceneManager::load(const std::string& name) {
    auto real = resolve(name);
    if (!real) {
        if (onUnknown_) onUnknown_(name);
        return false;
    }
    pendingLoad_ = *real;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
    auto real = resolve(name);
    if (!real) {
        if (onUnknown_) onUnknown_(name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncLoad>();
    op->sceneName = *real;
    pendingAsync_ = op;
    // A scene staged for an earlier request must not be activated under the new operation.
    staged_.reset();
    return op;
}

}  // namespace ml
