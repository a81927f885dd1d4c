#pragma once
// The mesh kinds the renderer can build, by the name a scene puts in MeshRenderer::mesh.
// Each kind registers its builder here (the engine's own kinds from the renderer, the level
// objects' kinds from world/meshes/), so that a new kind is added where its object is
// defined and the renderer stays as it is. A name nobody registered draws as a box.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShape.h"

namespace ml::render {

// What a kind's builder is given: the MeshRenderer's size and materials as the scene set
// them, the world positions of the object's children (for shapes along a line) and the
// object's name.
struct MeshInput {
    Vec3 size;
    const std::vector<Material>& materials;
    const std::vector<Vec3>& waypoints;
    const std::string& objectName;
};

using MeshBuildFn = void (*)(Builder& b, const MeshInput& in);

// How the generated land treats an object of the kind.
enum class GroundRole {
    None,
    Settles,  // the land is laid level under it (rolling stock, platforms)
    Water,    // the land dips into a bed under it
};

struct MeshKind {
    MeshBuildFn build = nullptr;
    MeshBuildFn far = nullptr;   // the far level of detail; null: the full shape at every distance
    bool namedByObject = false;  // the shape shows its object's name: shared only by same-named objects
    GroundRole ground = GroundRole::None;
};

class MeshKindRegistry {
public:
    // The one table of the process (filled at start-up, read while drawing).
    static MeshKindRegistry& shared();

    // A second kind of the same name replaces the first.
    void add(std::string name, MeshKind kind);
    const MeshKind* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, MeshKind, std::less<>> kinds_;
};

}  // namespace ml::render
