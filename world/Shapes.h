#pragma once
// The one-material shape every scene builder dresses its objects with.

#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace ml {

inline MeshRenderer& addShape(GameObject& obj, std::string_view kind, Vec3 size, Color color) {
    auto& r = obj.addComponent<MeshRenderer>();
    r.mesh = std::string(kind);
    r.size = size;
    Material m;
    m.color = color;
    r.setMaterials({m});
    return r;
}

}  // namespace ml
