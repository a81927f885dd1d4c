/*
 * Packs builder vertices into the small form the GPU keeps and sorts triangles into square cells
 * on the x-z plane. Both splitting and listing take a triangle's cell from its placed centre with
 * the same arithmetic, so they name the same cells for equal input. Nothing is kept between calls.
 */
#include "backends/gl/Batching.h"

#include <algorithm>
#include <cmath>

namespace ml::gl {

namespace {

std::int8_t snorm(float v) {
    return static_cast<std::int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f));
}
std::uint8_t unorm(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PackedVertex pack(const Vertex& v, const Mat4& m) {
    Vec3 p = m.point({v.px, v.py, v.pz}), n = normalize(m.dir({v.nx, v.ny, v.nz}));
    return {p.x, p.y, p.z, snorm(n.x), snorm(n.y), snorm(n.z), 0, unorm(v.r), unorm(v.g), unorm(v.b), unorm(v.glow)};
}

void packInto(std::vector<PackedVertex>& out, const MeshData& in, const Mat4& m) {
    out.reserve(out.size() + in.vertices.size());
    for (const Vertex& v : in.vertices) out.push_back(pack(v, m));
}

// The floor keeps the two sides of zero apart: with 250 m cells, x = 10 gives 0 and x = -10 gives
// -1. The low 28 bits of both indices share one id, which is never negative.
long long cellOf(Vec3 p, float cellSize) {
    long long x = static_cast<long long>(std::floor(p.x / cellSize)),
              z = static_cast<long long>(std::floor(p.z / cellSize));
    return ((x & 0xfffffff) << 28) | (z & 0xfffffff);
}

void splitByCell(const MeshData& in, const Mat4& m, float cellSize,
                 const std::function<std::vector<PackedVertex>*(long long)>& target) {
    const auto& v = in.vertices;
    long long last = -1;
    std::vector<PackedVertex>* out = nullptr;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec3 c = m.point({(v[i].px + v[i + 1].px + v[i + 2].px) / 3, (v[i].py + v[i + 1].py + v[i + 2].py) / 3,
                          (v[i].pz + v[i + 1].pz + v[i + 2].pz) / 3});
        long long cell = cellOf(c, cellSize);
        // The target is asked again only when the cell changes, so the list it returned must stay
        // at its address while neighbouring triangles are added.
        if (cell != last || i == 0) out = target(cell), last = cell;
        if (!out) continue;
        for (std::size_t k = 0; k < 3; ++k) out->push_back(pack(v[i + k], m));
    }
}

std::vector<long long> cellsOf(const MeshData& in, const Mat4& m, float cellSize) {
    std::vector<long long> cells;
    const auto& v = in.vertices;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec3 c = m.point({(v[i].px + v[i + 1].px + v[i + 2].px) / 3, (v[i].py + v[i + 1].py + v[i + 2].py) / 3,
                          (v[i].pz + v[i + 1].pz + v[i + 2].pz) / 3});
        long long cell = cellOf(c, cellSize);
        // Dropping repeats in a row keeps the list short before the sort.
        if (cells.empty() || cells.back() != cell) cells.push_back(cell);
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

}  // namespace ml::gl
