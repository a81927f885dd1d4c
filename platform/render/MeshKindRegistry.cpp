/*
 * Keeps one process-wide table from name to mesh kind: add fills or overwrites an entry, and find
 * returns a pointer into the map that stays valid while other kinds are added.
 */
#include "platform/render/MeshKindRegistry.h"

namespace ml::render {

MeshKindRegistry& MeshKindRegistry::shared() {
    static MeshKindRegistry registry;
    return registry;
}

void MeshKindRegistry::add(std::string name, MeshKind kind) {
    kinds_[std::move(name)] = kind;
}

const MeshKind* MeshKindRegistry::find(std::string_view name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
}

std::vector<std::string> MeshKindRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(kinds_.size());
    for (auto& [name, kind] : kinds_) out.push_back(name);
    return out;
}

}  // namespace ml::render
