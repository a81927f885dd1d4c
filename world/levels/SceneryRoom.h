#pragma once
// Where line-side scenery may stand: away from every line and from what the scene already has
// (stations, tunnels, water, crossings, signals, trees), and from what was placed before it,
// looked up in 50 m buckets.
#include <cstddef>
#include <map>
#include <vector>

#include "platform/Scene.h"
#include "world/levels/LevelGeometry.h"

namespace ml::levels {

class SceneryRoom {
public:
    SceneryRoom(Scene& s, const TrackNet& net);

    // True when a footprint of radius `r` at `p` keeps `lineGap` from every line and `gap`
    // from everything else.
    bool free(Vec3 p, float r, float lineGap, float gap = 2) const;
    // True when `p` keeps `gap` from every line (whatever else stands there).
    bool clearOfLines(Vec3 p, float gap) const;
    // What is placed is in the way of what comes after it: a round footprint, or a box turned
    // by `facing` (half sizes across and along).
    void take(Vec3 p, float r);
    void takeBox(Vec3 p, Quat facing, float halfX, float halfZ);

private:
    struct Box {
        Vec3 at;
        Quat inverse;
        float halfX, halfZ;
    };
    static constexpr float kCell = 50;
    // The widest footprint a query asks about: every box is listed in the buckets this far round it.
    static constexpr float kQueryReach = 30;
    static int cellOf(float v);
    static long long pack(int i, int j);
    static long long key(float x, float z);
    void add(const Box& b);
    std::map<long long, std::vector<Vec3>> points_;
    std::map<long long, std::vector<std::size_t>> boxes_;
    std::vector<Box> boxList_;
};

}  // namespace ml::levels
