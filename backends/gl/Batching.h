#pragma once
// The world is drawn in square cells of static geometry, each kept on the GPU only, in two
// levels of detail: the full shapes near the camera, coarser ones (and no small props) farther
// off. Pure CPU work here, so tests can check it.
#include <cstdint>
#include <functional>
#include <vector>

#include "backends/gl/MeshBuilder.h"

namespace ml::gl {

// What the GPU keeps per vertex: half the size of the builder's Vertex.
struct PackedVertex {
    float px, py, pz;
    std::int8_t nx, ny, nz, pad;
    std::uint8_t r, g, b, glow;
};
static_assert(sizeof(PackedVertex) == 20);

PackedVertex pack(const Vertex& v, const Mat4& m);
void packInto(std::vector<PackedVertex>& out, const MeshData& in, const Mat4& m);

inline constexpr float kCellSize = 250;
// Cells whose bounds come nearer than this are drawn in full detail.
inline constexpr float kFullDetailDistance = 300;
// In the far level, shapes smaller than this (bounding radius, metres) are left out.
inline constexpr float kFarMinRadius = 1.5f;

long long cellOf(Vec3 p, float cellSize = kCellSize);

// Hands every triangle of `in` (placed by `m`) to the cell its centre falls in: `target` gives
// that cell's vertex list, or null to drop the triangle.
void splitByCell(const MeshData& in, const Mat4& m, float cellSize,
                 const std::function<std::vector<PackedVertex>*(long long)>& target);

// The cells a placed mesh's triangles fall in, each once.
std::vector<long long> cellsOf(const MeshData& in, const Mat4& m, float cellSize = kCellSize);

// 0 full detail, 1 the far level, for a batch whose bounding sphere is `gap` metres away.
inline int detailFor(float gap) {
    return gap > kFullDetailDistance ? 1 : 0;
}

}  // namespace ml::gl
