#pragma once
// The land a level stands on, built in code (pure CPU, so tests can measure it).
//
// Two layers drawn as one mesh:
// - a coarse grid of rolling land whose base height is that of the nearest track: flat beside the
//   line, gently rolling further out, hills far off. The grid cells under and beside a track are
//   kept below it, so the line never runs under the land;
// - a bed along every line: a flat strip just under the ballast and banks down (an embankment)
//   or up (a cutting) to the grid on both sides.
#include <optional>
#include <vector>

#include "backends/gl/MeshBuilder.h"

namespace ml {
class Scene;
}

namespace ml::gl {

class Terrain {
public:
    struct Input {
        Vec3 centre;  // the middle of the land; its height is the base where no track is near
        float halfExtent = 0;
        float cell = 40;                       // grid cell of the coarse land
        std::vector<std::vector<Vec3>> lines;  // track polylines (world points), each gets a bed
        std::vector<Vec3> points;              // other things standing on the land (trains, platforms)
        struct Water {
            Vec3 position;  // the middle of its surface's footprint
            Quat rotation;
            Vec3 size;  // width (x) and length (z)
        };
        std::vector<Water> waters;  // the land is dug out under each, so that it shows
        // Colours and relief (the scene's Landform; the green plain without one).
        struct Style {
            Color grassA{0.36f, 0.55f, 0.24f, 1}, grassB{0.47f, 0.58f, 0.26f, 1}, dry{0.60f, 0.55f, 0.35f, 1};
            Color rock{0.55f, 0.53f, 0.50f, 1}, bed{0.42f, 0.45f, 0.27f, 1}, snow{0.93f, 0.94f, 0.97f, 1};
            float dryShare = 0.22f, hillsFrom = 250, hillHeight = 70, rockFrom = 25, snowFrom = 1e9f, roll = 1;
            bool fields = false;
        } style;
    };
    // What the renderer lays the land under: the rail lines, trains and platforms of the scenes,
    // within the scene's "Ground" box if it has one. Empty (halfExtent 0) when there is nothing.
    static Input gather(const std::vector<Scene*>& scenes);
    static Terrain build(const Input& in);

    const MeshData& mesh() const { return mesh_; }
    // The height of the highest land surface over (x, z); nothing outside the land.
    std::optional<float> heightAt(float x, float z) const;

    // Height of the bed's flat strip under a track point, and half its width.
    static constexpr float kBedDrop = 0.15f;
    static constexpr float kBedHalfWidth = 3.2f;

private:
    MeshData mesh_;
    // Triangles by the buckets their footprints touch (built on the first height query).
    mutable std::vector<std::vector<std::size_t>> buckets_;
    mutable float bx0_ = 0, bz0_ = 0, bucket_ = 50;
    mutable int bn_ = 0;
};

}  // namespace ml::gl
