/*
 * Answers whether a piece of scenery fits at a spot by testing it against sampled track points and
 * turned rectangles, both filed in a grid of square cells. The constructor fills the grid from the
 * track net and the objects already in the scene, so it must run after those exist. Callers then
 * ask free and record each placement with take or takeBox, which later queries see.
 */
#include "world/levels/SceneryRoom.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "world/meshes/MeshKinds.h"

namespace ml::levels {

int SceneryRoom::cellOf(float v) {
    // Floor, not a plain cast: -10 m belongs to cell -1, while truncation would fold it into cell
    // 0.
    return static_cast<int>(std::floor(v / kCell));
}
long long SceneryRoom::pack(int i, int j) {
    // The unsigned cast keeps a negative j from sign-extending over the bits of i.
    return (static_cast<long long>(i) << 32) ^ static_cast<unsigned>(j);
}
long long SceneryRoom::key(float x, float z) {
    return pack(cellOf(x), cellOf(z));
}

SceneryRoom::SceneryRoom(Scene& s, const TrackNet& net) {
    auto addLine = [&](const TrackPath& line) {
        for (float d = 0; d <= line.length(); d += 5) {
            Vec3 p = line.pointAt(d);
            points_[key(p.x, p.z)].push_back(p);
        }
    };
    for (auto& [id, line] : net.lines)
        if (line) addLine(*line);
    for (auto& line : net.branches)
        if (line) addLine(*line);
    for (auto& o : s.objects()) {
        auto* mr = o->getComponent<MeshRenderer>();
        if (!mr || mr->mesh == mesh::kRailLine || mr->mesh == mesh::kSky || mr->mesh == mesh::kFigure ||
            o->name() == mesh::kGroundObject)
            continue;
        Transform& t = o->transform();
        Vec3 sc = t.lossyScale();
        Box b{t.position(), t.rotation().conjugate(), std::max(1.0f, mr->size.x * sc.x) / 2,
              std::max(1.0f, mr->size.z * sc.z) / 2};
        if (mr->mesh == mesh::kStation) b.halfX += 4, b.halfZ += 4;  // its canopy and forecourt
        add(b);
    }
}

void SceneryRoom::add(const Box& b) {
    // Filed 30 m beyond its own corner radius, so free need look only in the cell that holds the
    // point; r plus gap must therefore stay well within kQueryReach.
    float r = std::hypot(b.halfX, b.halfZ) + kQueryReach;
    std::size_t k = boxList_.size();
    boxList_.push_back(b);
    for (int i = cellOf(b.at.x - r); i <= cellOf(b.at.x + r); ++i)
        for (int j = cellOf(b.at.z - r); j <= cellOf(b.at.z + r); ++j) boxes_[pack(i, j)].push_back(k);
}

bool SceneryRoom::clearOfLines(Vec3 p, float reach) const {
    for (int i = cellOf(p.x - reach); i <= cellOf(p.x + reach); ++i)
        for (int j = cellOf(p.z - reach); j <= cellOf(p.z + reach); ++j) {
            if (auto it = points_.find(pack(i, j)); it != points_.end())
                for (Vec3 q : it->second)
                    if (std::hypot(q.x - p.x, q.z - p.z) < reach) return false;
        }
    return true;
}

bool SceneryRoom::free(Vec3 p, float r, float lineGap, float gap) const {
    if (!clearOfLines(p, r + lineGap)) return false;
    if (auto it = boxes_.find(key(p.x, p.z)); it != boxes_.end())
        for (std::size_t k : it->second) {
            const Box& b = boxList_[k];
            // Turned into the box's own axes, where the test is two plain comparisons.
            Vec3 local = b.inverse * (p - b.at);
            if (std::fabs(local.x) < b.halfX + r + gap && std::fabs(local.z) < b.halfZ + r + gap) return false;
        }
    return true;
}

void SceneryRoom::take(Vec3 p, float r) {
    add({p, Quat{}, r, r});
}

void SceneryRoom::takeBox(Vec3 p, Quat facing, float halfX, float halfZ) {
    add({p, facing.conjugate(), halfX, halfZ});
}

}  // namespace ml::levels
