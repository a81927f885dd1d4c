#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    std::string texture;  // paint or picture name; empty for plain colour
    float floatProperty = 0;  // e.g. the sky's "_Rotation"
};

// Draws a generated mesh. `mesh` names a shape the renderer knows how to build
// ("engine_india", "coach", "signal_post", "box", ...); `size` scales it.
class MeshRenderer final : public Component {
public:
    std::string mesh = "box";
    Vec3 size{1, 1, 1};
    // Below 1 the shape is drawn see-through (over the rest of the world, never batched).
    float opacity = 1.0f;

    // A copy of the material list: changing an entry has no effect until it is assigned back.
    std::vector<Material> materials() const { return materials_; }
    void setMaterials(std::vector<Material> m) {
        materials_ = std::move(m);
        ++version_;
    }
    const Material* material(std::size_t i = 0) const { return i < materials_.size() ? &materials_[i] : nullptr; }
    unsigned version() const { return version_; }

private:
    std::vector<Material> materials_{Material{}};
    unsigned version_ = 0;
};

}  // namespace ml
