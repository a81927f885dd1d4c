// The land and what moves on it besides trains: trees, hills, water, boat, aircraft, tunnels.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/MeshKindRegistry.h"
#include "platform/render/MeshShape.h"
#include "world/meshes/MeshKinds.h"
#include "world/meshes/WorldMeshKinds.h"

namespace ml::meshes {

using namespace ml::render;

namespace {

void tree(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color crown = matColor(m, 0, {0.20f, 0.48f, 0.20f, 1});
    float h = s.y, r = std::max(0.5f, s.x) * 0.5f;
    b.cylinderY(0, 0, h * 0.05f, 0, h * 0.35f, 5, {0.42f, 0.28f, 0.16f, 1});
    b.cone({0, h * 0.25f, 0}, r * 1.5f, h * 0.45f, 7, crown);
    b.cone({0, h * 0.48f, 0}, r * 1.15f, h * 0.38f, 7, shade(crown, 1.1f));
    b.cone({0, h * 0.68f, 0}, r * 0.8f, h * 0.32f, 7, shade(crown, 1.2f));
}

void hill(Builder& b, Vec3 s, const std::vector<Material>& m, bool far = false) {
    Color grass = matColor(m, 0, {0.34f, 0.52f, 0.24f, 1});
    const int rings = 5, segs = 12;
    auto pt = [&](int ring, int seg) {
        float t = static_cast<float>(ring) / rings;
        float a = 2 * kPi * seg / segs;
        float wob = 0.8f + 0.4f * cellHash(seg * 7 + 3, ring * 13 + 1);
        float rad = (1 - t) * wob;
        float y = s.y * (ring == rings ? 1.0f : (1 - std::pow(1 - t, 2.0f)) * (0.9f + 0.2f * cellHash(seg, ring)));
        if (ring == 0) y = -0.5f;
        return Vec3{std::cos(a) * rad * s.x / 2, y, std::sin(a) * rad * s.z / 2};
    };
    if (far) {
        // The foot ring up to the top: the same outline as a cone.
        for (int seg = 0; seg < segs; ++seg)
            b.tri(pt(0, seg), pt(rings, seg), pt(0, seg + 1), shade(grass, 0.85f + 0.25f * cellHash(seg, 50)));
        return;
    }
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segs; ++seg) {
            Vec3 a = pt(ring, seg), c = pt(ring, seg + 1), d = pt(ring + 1, seg + 1), e = pt(ring + 1, seg);
            float t = static_cast<float>(ring) / rings;
            Color col = ring >= rings - 1 ? mix(grass, {0.55f, 0.52f, 0.48f, 1}, 0.5f)
                                          : shade(grass, 0.85f + 0.25f * cellHash(seg, ring + 50) - 0.1f * t);
            if (ring == rings - 1) {
                b.tri(a, e, c, col);
            } else {
                b.tri(a, e, d, col);
                b.tri(a, d, c, shade(col, 0.95f));
            }
        }
}

void water(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.20f, 0.45f, 0.65f, 1});
    const int n = 6;
    const float y = 0.35f;  // a boat on the line beneath floats with its hull just under
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            float x0 = -s.x / 2 + s.x * i / n, x1 = -s.x / 2 + s.x * (i + 1) / n;
            float z0 = -s.z / 2 + s.z * j / n, z1 = -s.z / 2 + s.z * (j + 1) / n;
            b.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, shade(c, 0.92f + 0.16f * cellHash(i, j)), 0.15f);
        }
    // Banks along both long sides: earth up from the water's edge, grass down to the land.
    const Color earth{0.45f, 0.38f, 0.26f, 1}, grass{0.36f, 0.52f, 0.24f, 1};
    for (float sx : {-1.0f, 1.0f}) {
        // Low enough that a boat near the bank still shows over it from the line.
        float e = sx * s.x / 2, top = sx * (s.x / 2 + 3), foot = sx * (s.x / 2 + 8);
        for (int j = 0; j < n; ++j) {
            float z0 = -s.z / 2 + s.z * j / n, z1 = -s.z / 2 + s.z * (j + 1) / n;
            b.quad({e, y - 0.3f, z0}, {e, y - 0.3f, z1}, {top, 0.75f, z1}, {top, 0.75f, z0},
                   shade(earth, 0.9f + 0.1f * cellHash(j, 7)));
            b.quad({top, 0.75f, z0}, {top, 0.75f, z1}, {foot, -0.4f, z1}, {foot, -0.4f, z0}, shade(grass, 0.95f));
        }
    }
}

void boat(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color hull = matColor(m, 0, {0.60f, 0.18f, 0.14f, 1});
    float w = s.x, h = s.y, l = s.z;
    Vec3 p[6] = {{-w / 2, h * 0.35f, -l / 2},   {w / 2, h * 0.35f, -l / 2},   {0, h * 0.35f, l / 2},
                 {-w * 0.3f, 0, -l / 2 + 0.3f}, {w * 0.3f, 0, -l / 2 + 0.3f}, {0, 0, l / 2 - 1}};
    b.quad(p[0], p[3], p[5], p[2], hull);
    b.quad(p[1], p[2], p[5], p[4], shade(hull, 0.85f));
    b.quad(p[0], p[1], p[4], p[3], shade(hull, 0.7f));
    b.tri(p[0], p[2], p[1], {0.65f, 0.50f, 0.32f, 1});
    b.box({-w * 0.3f, h * 0.35f, -l * 0.35f}, {w * 0.3f, h * 0.7f, 0}, {0.92f, 0.92f, 0.9f, 1});
    b.cylinderY(0, l * 0.1f, 0.06f, h * 0.35f, h * 1.6f, 5, {0.4f, 0.3f, 0.2f, 1});
}

void aircraft(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color body = matColor(m, 0, {0.92f, 0.92f, 0.94f, 1});
    float span = s.x, h = s.y, l = s.z;
    float r = h * 0.22f;
    b.cylinderZ(0, 0, r, -l / 2, l / 2 - 0.6f, 8, body);
    b.cylinderZ(0, 0, r * 0.6f, l / 2 - 0.6f, l / 2, 8, shade(body, 0.8f));
    b.box({-span / 2, -0.08f, l * 0.02f}, {span / 2, 0.08f, l * 0.18f}, shade(body, 0.9f));
    b.box({-span * 0.18f, -0.05f, -l / 2}, {span * 0.18f, 0.05f, -l / 2 + 1.2f}, shade(body, 0.9f));
    b.box({-0.05f, 0, -l / 2}, {0.05f, h * 0.55f, -l / 2 + 1.3f}, {0.75f, 0.12f, 0.12f, 1});
    b.box({-r * 0.9f, r * 0.3f, l * 0.25f}, {r * 0.9f, r * 0.95f, l * 0.36f}, kGlass);
    b.box({-0.9f, -0.1f, l / 2}, {0.9f, 0.1f, l / 2 + 0.05f}, kDark);  // propeller
}

void tunnel(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color stone = matColor(m, 0, {0.50f, 0.47f, 0.44f, 1});
    float w = s.x, h = s.y, l = s.z;
    // Which ends open as portals, and the hill's height over each end.
    std::string ends = m.empty() ? std::string() : m[0].texture;
    bool front = ends.empty() || ends == "portals" || ends == "portal_front";
    bool back = ends.empty() || ends == "portals" || ends == "portal_back";
    float ow = w / 2 + 2.0f, oh = h + 2.0f;
    float coverBack = std::max(oh, m.empty() ? 0.0f : m[0].floatProperty);
    float coverFront = std::max(oh, m.size() > 1 ? m[1].floatProperty : coverBack);

    // Profile: walls to the spring line, then a half circle.
    std::vector<Vec2> prof;
    float r = w / 2, spring = h - r;
    prof.push_back({-r, -0.3f});  // the walls reach under the floor: no seam
    prof.push_back({-r, spring});
    for (int i = 1; i < 10; ++i) {
        float a = kPi - kPi * i / 10;
        prof.push_back({r * std::cos(a), spring + r * std::sin(a)});
    }
    prof.push_back({r, spring});
    prof.push_back({r, -0.3f});
    // Inside it is dark: soot-black stone lit only by the lamps along the walls.
    Color inner{0.16f, 0.15f, 0.14f, 1};
    for (std::size_t i = 0; i + 1 < prof.size(); ++i) {
        Vec2 p = prof[i], q = prof[i + 1];
        b.quad({p.x, p.y, -l / 2}, {p.x, p.y, l / 2}, {q.x, q.y, l / 2}, {q.x, q.y, -l / 2},
               shade(inner, 0.9f + 0.1f * (i % 2)));
    }
    // The floor, just under the ballast.
    b.quad({-r, -0.05f, -l / 2}, {-r, -0.05f, l / 2}, {r, -0.05f, l / 2}, {r, -0.05f, -l / 2},
           {0.12f, 0.11f, 0.10f, 1});
    // Lamps along the walls, one side then the other.
    int lamps = std::max(1, static_cast<int>(l / 12));
    for (int i = 0; i < lamps; ++i) {
        float z = -l / 2 + (static_cast<float>(i) + 0.5f) * l / static_cast<float>(lamps);
        float x = i % 2 ? r - 0.08f : -r + 0.08f, dx = i % 2 ? -0.12f : 0.12f;
        b.box({std::min(x, x + dx), spring * 0.75f, z - 0.35f},
              {std::max(x, x + dx), spring * 0.75f + 0.22f, z + 0.35f}, {1.0f, 0.86f, 0.55f, 1}, 1);
    }
    // Portals: a stone face between the arch and a rectangle, a coping stone on top.
    for (float z : {-l / 2, l / 2}) {
        if (!(z < 0 ? back : front)) continue;
        for (std::size_t i = 0; i + 1 < prof.size(); ++i) {
            Vec2 p = prof[i], q = prof[i + 1];
            auto outer = [&](Vec2 v) {
                float t = (v.y <= spring) ? 0.0f : 1.0f;
                Vec2 o{v.x < 0 ? -ow : ow, v.y};
                if (t > 0)
                    o = {v.x / r * ow,
                         v.y + (oh - v.y) * std::fabs(std::sin(std::acos(std::clamp(v.x / r, -1.0f, 1.0f))))};
                return o;
            };
            Vec2 po = outer(p), qo = outer(q);
            b.quad({p.x, p.y, z}, {q.x, q.y, z}, {qo.x, qo.y, z}, {po.x, po.y, z}, stone);
        }
        b.box({-ow - 0.3f, oh - 0.3f, z - 0.4f}, {ow + 0.3f, oh + 0.4f, z + 0.4f}, shade(stone, 1.1f));
        for (float sx : {-1.0f, 1.0f})
            b.box({sx * ow - 0.5f, 0, z - 0.5f}, {sx * ow + 0.5f, oh - 0.3f, z + 0.5f}, shade(stone, 0.95f));
    }
    // The hill over the tube: a rounded ridge from the portals' top up to the hill's height,
    // its flanks easing down to the land and skirting on under it, so that no edge shows where
    // they meet. Its colours are the landscape's: [2] at the foot, [3] on the flanks, [4] on top.
    const Color foot = m.size() > 2 ? m[2].color : Color{0.33f, 0.50f, 0.23f, 1};
    const Color flank = m.size() > 3 ? m[3].color : shade(foot, 0.92f);
    const Color crest = m.size() > 4 ? m[4].color : mix(foot, {0.52f, 0.50f, 0.46f, 1}, 0.35f);
    auto landColour = [&](float height, float top, int band) {
        float k = top > 0 ? std::clamp(height / top, 0.0f, 1.0f) : 0;
        Color c = k < 0.3f ? mix(foot, flank, k / 0.3f) : k < 0.8f ? mix(flank, crest, (k - 0.3f) / 0.5f) : crest;
        return shade(c, 0.93f + 0.1f * cellHash(band, 71));
    };
    // Across the ridge, from the left foot to the right one; the portal's sides (x = -ow, ow) are
    // points of it, so that the faces at a portal end split there.
    const float skirt = -8.0f;  // deep enough for the dips of rolling land
    auto ridge = [&](float c) {
        float footX = ow + 8 + c * 2.4f, shoulder = ow * 0.6f;
        std::vector<Vec2> out;
        const float across[] = {0.0f, 0.22f, 0.45f, 0.65f, 0.82f, 1.0f};
        auto side = [&](float sx) {
            std::vector<Vec2> half;
            half.push_back({sx * (footX + 5), skirt});
            for (int i = 5; i >= 0; --i) {
                float t = across[i], x = ow + (footX - ow) * t;
                float e = t * t * (3 - 2 * t);
                float y = std::max(c * (1 - e) - 0.5f * e, t > 0.999f ? -0.5f : 0.0f);
                half.push_back({sx * x, i == 0 ? std::max(y, oh) : y});
            }
            half.push_back({sx * shoulder, c});
            return half;
        };
        std::vector<Vec2> l = side(-1), r = side(1);
        out.insert(out.end(), l.begin(), l.end());
        out.insert(out.end(), r.rbegin(), r.rend());
        return out;
    };
    auto pb = ridge(coverBack), pf = ridge(coverFront);
    float top = std::max(coverBack, coverFront);
    for (std::size_t i = 0; i + 1 < pb.size(); ++i) {
        float mid = (pb[i].y + pb[i + 1].y + pf[i].y + pf[i + 1].y) / 4;
        b.quad({pb[i].x, pb[i].y, -l / 2}, {pb[i + 1].x, pb[i + 1].y, -l / 2}, {pf[i + 1].x, pf[i + 1].y, l / 2},
               {pf[i].x, pf[i].y, l / 2},
               shade(landColour(mid, top, static_cast<int>(i)), i < pb.size() / 2 ? 0.9f : 1.0f));
    }
    // At a portal the hill is cut back: a face over the arch, the line's cutting beside it, and
    // the flanks beyond sloping down to the land in front of the portal.
    for (float z : {-l / 2, l / 2}) {
        if (!(z < 0 ? back : front)) continue;
        const auto& p = z < 0 ? pb : pf;
        const float out = z < 0 ? -1.0f : 1.0f, c = z < 0 ? coverBack : coverFront;
        const Color face = shade(mix(flank, stone, 0.35f), 0.8f);
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            Vec2 a = p[i], e = p[i + 1];
            bool over = std::fabs(a.x) <= ow + 1e-3f && std::fabs(e.x) <= ow + 1e-3f;
            if (over) {
                // Between the ridge and the coping stone over the arch.
                b.quad({a.x, a.y, z}, {e.x, e.y, z}, {e.x, oh, z}, {a.x, oh, z}, face);
                continue;
            }
            // A flank: down and out in front of the portal as far as it stands high.
            Vec3 a0{a.x, a.y, z}, e0{e.x, e.y, z};
            Vec3 a1{a.x, std::min(a.y, skirt), z + out * std::max(0.0f, a.y) * 1.3f};
            Vec3 e1{e.x, std::min(e.y, skirt), z + out * std::max(0.0f, e.y) * 1.3f};
            float mid = (a.y + e.y) / 4;
            b.quad(a0, e0, e1, a1, shade(landColour(mid, top, static_cast<int>(i) + 20), 0.97f));
        }
        // The cutting's walls at the portal's sides, from the flank's edge down to the line.
        for (float sx : {-1.0f, 1.0f})
            b.tri({sx * ow, skirt, z}, {sx * ow, c, z}, {sx * ow, skirt, z + out * c * 1.3f}, face);
    }
}

// The far outline of a tree.
void farTree(Builder& b, Vec3 size, const std::vector<Material>& m) {
    Vec3 s = withDefault(size, {4, 8, 4});
    Color crown = matColor(m, 0, {0.20f, 0.48f, 0.20f, 1});
    float h = s.y, r = std::max(0.5f, s.x) * 0.5f;
    b.cylinderY(0, 0, h * 0.05f, 0, h * 0.3f, 3, {0.42f, 0.28f, 0.16f, 1});
    b.cone({0, h * 0.25f, 0}, r * 1.4f, h * 0.75f, 5, shade(crown, 1.05f));
}

}  // namespace

void registerLandMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kTree), {[](Builder& b, const MeshInput& in) {
                                         tree(b, withDefault(in.size, {4, 8, 4}), in.materials);
                                     },
                                     [](Builder& b, const MeshInput& in) { farTree(b, in.size, in.materials); }});
    r.add(std::string(mesh::kHill), {[](Builder& b, const MeshInput& in) {
                                         hill(b, withDefault(in.size, {80, 25, 80}), in.materials);
                                     },
                                     [](Builder& b, const MeshInput& in) {
                                         hill(b, withDefault(in.size, {80, 25, 80}), in.materials, true);
                                     }});
    r.add(std::string(mesh::kWater), {[](Builder& b, const MeshInput& in) {
                                          water(b, withDefault(in.size, {100, 1, 100}), in.materials);
                                      },
                                      nullptr, false, GroundRole::Water});
    r.add(std::string(mesh::kBoat), {[](Builder& b, const MeshInput& in) {
              boat(b, withDefault(in.size, {3, 3, 9}), in.materials);
          }});
    r.add(std::string(mesh::kAircraft), {[](Builder& b, const MeshInput& in) {
              aircraft(b, withDefault(in.size, {12, 3, 10}), in.materials);
          }});
    r.add(std::string(mesh::kTunnel), {[](Builder& b, const MeshInput& in) {
              tunnel(b, withDefault(in.size, {9, 8, 60}), in.materials);
          }});
}

}  // namespace ml::meshes
