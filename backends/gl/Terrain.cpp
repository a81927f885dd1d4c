// The generated land under a level. Sections: colours and crops · gather (what the scenes
// say about the land: the ground box, tracks, water, what stands on it) · build (the height
// field, flattened along the tracks, dipped under water, and its tiles) · heightAt.
#include "backends/gl/Terrain.h"

#include <algorithm>
#include <cmath>

#include "backends/gl/MeshBuilder.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/Landform.h"
#include "platform/render/EngineMeshes.h"
#include "platform/render/MeshRenderer.h"

namespace ml::gl {

namespace {

// A k above 1 brightens, so each channel is capped at 1; alpha is forced to opaque.
Color shadeOf(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), 1};
}
// t is not clamped: 0 gives a, 1 gives b, and callers keep it between.
Color mixOf(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Crops of the fields: young green, ripe wheat, ploughed earth, mustard.
const Color kCrops[] = {{0.42f, 0.62f, 0.26f, 1},
                        {0.78f, 0.70f, 0.38f, 1},
                        {0.50f, 0.40f, 0.28f, 1},
                        {0.80f, 0.76f, 0.25f, 1},
                        {0.33f, 0.50f, 0.22f, 1}};

constexpr float kCoarse = 40;     // cell of the distance field that carries the base height
constexpr float kBankWidth = 26;  // from the track's centre to where the bed's banks meet the land
constexpr float kUnder = 0.5f;    // the land under a bed stays this far below the track

// Points along a polyline at most `step` apart, its own points included.
std::vector<Vec3> densify(const std::vector<Vec3>& line, float step) {
    std::vector<Vec3> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) {
            Vec3 a = line[i - 1], b = line[i];
            // Points 25 apart with a step of 10 give n = 3, so two points are added, about 8.3
            // apart. Coinciding points give n = 0 and add nothing.
            int n = static_cast<int>(std::ceil(distance(a, b) / step));
            for (int k = 1; k < n; ++k) out.push_back(lerp(a, b, static_cast<float>(k) / static_cast<float>(n)));
        }
        out.push_back(line[i]);
    }
    return out;
}

}  // namespace

Terrain::Input Terrain::gather(const std::vector<Scene*>& scenes) {
    Input in;
    // The box starts inside out, so the first point sets both corners, and mn.x <= mx.x later
    // tells whether any point was seen.
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    auto grow = [&](Vec3 q) {
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y), std::min(mn.z, q.z)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y), std::max(mx.z, q.z)};
    };
    const GameObject* groundBox = nullptr;
    for (Scene* s : scenes)
        for (auto& o : s->objects()) {
            auto* mr = o->getComponent<MeshRenderer>();
            if (!mr || mr->mesh == mesh::kSky) continue;
            // The first matching box wins, and the style comes from that box alone; without a
            // Landform on it the style keeps its defaults.
            if (mr->mesh == mesh::kBox && o->name() == mesh::kGroundObject && !groundBox) {
                groundBox = o.get();
                if (auto* f = o->getComponent<Landform>()) {
                    in.style = {f->grassA,    f->grassB,     f->dry,      f->rock,     f->bed,  f->snow,  f->dryShare,
                                f->hillsFrom, f->hillHeight, f->rockFrom, f->snowFrom, f->roll, f->fields};
                }
            }
            if (mr->mesh == mesh::kRailLine) {
                std::vector<Vec3> line;
                // The children's order is the order of the line. Each point also widens the box
                // used when there is no ground box.
                for (Transform* c : o->transform().children()) line.push_back(c->position()), grow(line.back());
                if (!line.empty()) in.lines.push_back(std::move(line));
            } else if (const MeshKind* kind = meshKinds().find(mr->mesh); kind && kind->ground == render::GroundRole::Water) {
                // Size times world scale gives the footprint. The height is a plain 1 because
                // build reads only x and z.
                Vec3 sc = o->transform().lossyScale();
                in.waters.push_back({o->transform().position(), o->transform().rotation(), {mr->size.x * sc.x, 1, mr->size.z * sc.z}});
            } else if (kind && kind->ground == render::GroundRole::Settles) {
                // These points act like track points in build: they set the base height around
                // them and press the land down beneath them.
                in.points.push_back(o->transform().position());
                grow(in.points.back());
            }
        }
    if (groundBox) {
        // The scene's ground box says where the land lies: its top face.
        auto* mr = groundBox->getComponent<MeshRenderer>();
        Vec3 sc = groundBox->transform().lossyScale();
        in.centre = groundBox->transform().position() + Vec3{0, mr->size.y * sc.y / 2, 0};
        // The land is square, so the longer side decides: a 400 by 200 box gives a half extent of
        // 200.
        in.halfExtent = std::max(mr->size.x * sc.x, mr->size.z * sc.z) / 2;
    } else if (mn.x <= mx.x) {
        in.centre = (mn + mx) * 0.5f;
        // Without a ground box the land starts just under the lowest point seen and runs 900 past
        // the farthest ones.
        in.centre.y = mn.y - 0.12f;
        in.halfExtent = std::max(mx.x - mn.x, mx.z - mn.z) * 0.5f + 900;
    }
    in.halfExtent = std::min(in.halfExtent, 20000.0f);
    // About 110 cells a side at most, none smaller than 20. A half extent of 900 would give 16.4
    // and gets 20, so 90 cells; 20000 gives about 364.
    in.cell = std::max(20.0f, in.halfExtent * 2 / 110);
    return in;
}

// The order matters: base heights first, then the grid, then the cuts for tracks and water, and
// only then the tiles and banks, which both read the finished grid. heightAt later works from the
// triangles made here.
Terrain Terrain::build(const Input& in) {
    Terrain t;
    // Written as a negated test so that NaN is turned away too. The mesh then stays empty and
    // heightAt finds nothing.
    if (!(in.halfExtent > 0) || !(in.cell > 0)) return t;
    Builder b(t.mesh_);
    const Input::Style& st = in.style;

    std::vector<std::vector<Vec3>> beds;
    std::vector<Vec3> seeds = in.points;
    for (auto& l : in.lines) {
        // Points at most 10 apart are close-set against coarse cells of 40, so the track leaves a
        // nearly unbroken trail of seeds.
        beds.push_back(densify(l, 10));
        seeds.insert(seeds.end(), beds.back().begin(), beds.back().end());
    }

    // Base height: that of the nearest track, spread outwards over a coarse field; with it the
    // distance to the track, in coarse cells.
    const float half = in.halfExtent;
    // The field starts one coarse cell before the land and ends past it. For a half extent of 900
    // this is 45 + 3 = 48 cells, from -940 to 980 about the centre.
    int n0 = static_cast<int>(std::ceil(half * 2 / kCoarse)) + 3;
    float gx0 = in.centre.x - half - kCoarse, gz0 = in.centre.z - half - kCoarse;
    auto fidx = [&](int x, int z) {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(n0) + static_cast<std::size_t>(x);
    };
    // The large distance means not reached. With no seeds at all it stays, and the whole land
    // rests on the centre's height.
    std::vector<int> dist(static_cast<std::size_t>(n0) * static_cast<std::size_t>(n0), 1 << 20);
    std::vector<float> base(dist.size(), in.centre.y);
    std::vector<std::size_t> queue;
    for (Vec3 p : seeds) {
        int x = static_cast<int>(std::floor((p.x - gx0) / kCoarse)),
            z = static_cast<int>(std::floor((p.z - gz0) / kCoarse));
        if (x < 0 || z < 0 || x >= n0 || z >= n0) continue;
        std::size_t i = fidx(x, z);
        // Several seeds in one cell keep the lowest height, and the cell is queued only once.
        if (dist[i] == 0) {
            base[i] = std::min(base[i], p.y);
            continue;
        }
        dist[i] = 0;
        base[i] = p.y;
        queue.push_back(i);
    }
    // A breadth-first spread from all seeds together. Every step, diagonals included, costs 1, so
    // the first arrival is the shortest and brings the height of a nearest seed. The loop goes by
    // index because the queue grows while it runs.
    for (std::size_t q = 0; q < queue.size(); ++q) {
        std::size_t i = queue[q];
        int x = static_cast<int>(i % static_cast<std::size_t>(n0)),
            z = static_cast<int>(i / static_cast<std::size_t>(n0));
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, nz = z + dz;
                if (nx < 0 || nz < 0 || nx >= n0 || nz >= n0) continue;
                std::size_t j = fidx(nx, nz);
                if (dist[j] <= dist[i] + 1) continue;
                dist[j] = dist[i] + 1;
                base[j] = base[i];
                queue.push_back(j);
            }
    }
    auto field = [&](float x, float z) {
        int gx = std::clamp(static_cast<int>(std::floor((x - gx0) / kCoarse)), 0, n0 - 1);
        int gz = std::clamp(static_cast<int>(std::floor((z - gz0) / kCoarse)), 0, n0 - 1);
        return fidx(gx, gz);
    };
    auto natural = [&](float x, float z) {
        std::size_t i = field(x, z);
        // The cap keeps unreached cells at 1000 coarse cells, far enough for full relief.
        float d = static_cast<float>(std::min(dist[i], 1000)) * kCoarse;
        if (d < 50) return base[i];
        // Distances come in steps of 40, so a seed's cell and the ring around it stay flat. The
        // second ring, at 80, gets 0.2 of the rolling relief, and the fifth, at 200, all of it.
        float lift = std::clamp((d - 50) / 150, 0.0f, 1.0f);
        float hills = std::clamp((d - st.hillsFrom) / 500, 0.0f, 1.0f);
        float n = valueNoise(x / 90, z / 90) * 6 + valueNoise(x / 25, z / 25) * 1.5f;
        // Squaring makes the hills rise gently: 250 past hillsFrom, hills is 0.5 and only a
        // quarter of the height applies.
        return base[i] + lift * n * 0.4f * st.roll + hills * hills * st.hillHeight * valueNoise(x / 220 + 7, z / 220);
    };

    // The grid's corner heights, pushed below every track that crosses or passes a cell.
    const float cell = in.cell;
    // n cells need n + 1 corners a side. Rounding up can carry the grid past the far edge by less
    // than one cell.
    int n = static_cast<int>(std::ceil(half * 2 / cell));
    float x0 = in.centre.x - half, z0 = in.centre.z - half;
    auto vidx = [&](int i, int j) {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(n + 1) + static_cast<std::size_t>(i);
    };
    std::vector<float> h(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            h[vidx(i, j)] = natural(x0 + static_cast<float>(i) * cell, z0 + static_cast<float>(j) * cell);
    const float reach = kBedHalfWidth + 1;
    for (Vec3 p : seeds) {
        // floor finds the cell, and the + 1 on the upper end takes in its far corner. All four
        // corners of a touched cell have to go down, or the surface between them could still rise
        // through the bed.
        int i0 = static_cast<int>(std::floor((p.x - reach - x0) / cell)),
            i1 = static_cast<int>(std::floor((p.x + reach - x0) / cell)) + 1;
        int j0 = static_cast<int>(std::floor((p.z - reach - z0) / cell)),
            j1 = static_cast<int>(std::floor((p.z + reach - z0) / cell)) + 1;
        for (int j = std::max(0, j0); j <= std::min(n, j1); ++j)
            for (int i = std::max(0, i0); i <= std::min(n, i1); ++i)
                h[vidx(i, j)] = std::min(h[vidx(i, j)], p.y - kUnder);
    }
    // Under water the land lies well below the surface: the channel and its banks show.
    for (auto& w : in.waters) {
        // The conjugate undoes the water's rotation, so turned water can be tested as an upright
        // rectangle in its own axes, with a margin of 4 for the banks.
        Quat inv = w.rotation.conjugate();
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                Vec3 local = inv * (Vec3{x0 + static_cast<float>(i) * cell, w.position.y, z0 + static_cast<float>(j) * cell} - w.position);
                if (std::fabs(local.x) <= w.size.x / 2 + 4 && std::fabs(local.z) <= w.size.z / 2 + 4)
                    h[vidx(i, j)] = std::min(h[vidx(i, j)], w.position.y - 1.5f);
            }
    }
    // The grid's surface at any point, as its triangles draw it.
    auto gridHeight = [&](float x, float z) {
        // Stopping just short of n keeps i + 1 and j + 1 inside the grid; points beyond the land
        // take the height of its edge.
        float fx = std::clamp((x - x0) / cell, 0.0f, static_cast<float>(n) - 1e-3f);
        float fz = std::clamp((z - z0) / cell, 0.0f, static_cast<float>(n) - 1e-3f);
        int i = static_cast<int>(fx), j = static_cast<int>(fz);
        float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
        // The bank feet are set with this, so it has to match the drawn triangles or they would
        // float or sink. At u = 0.25, v = 0.75 the weights are 0.25 for h00, 0.5 for h01 and 0.25
        // for h11.
        float h00 = h[vidx(i, j)], h10 = h[vidx(i + 1, j)], h01 = h[vidx(i, j + 1)], h11 = h[vidx(i + 1, j + 1)];
        // Split along 00-11, as the triangles below.
        if (v >= u) return h00 + (h11 - h01) * u + (h01 - h00) * v;
        return h00 + (h10 - h00) * u + (h11 - h10) * v;
    };

    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            float xa = x0 + static_cast<float>(i) * cell, xb = xa + cell, za = z0 + static_cast<float>(j) * cell,
                  zb = za + cell;
            // Colours are laid one over another: grass, dry patches, crops, a shade per cell, then
            // rock and snow, so the later ones cover the earlier.
            Color c = mixOf(st.grassA, st.grassB, valueNoise(xa / 140, za / 140));
            if (valueNoise(xa / 60 + 40, za / 60) > 1 - st.dryShare) c = mixOf(c, st.dry, 0.6f);
            Vec3 p00{xa, h[vidx(i, j)], za}, p10{xb, h[vidx(i + 1, j)], za}, p01{xa, h[vidx(i, j + 1)], zb},
                p11{xb, h[vidx(i + 1, j + 1)], zb};
            if (st.fields) {
                // Fields in blocks of a few cells, each with its own crop, beyond the banks.
                int fi = static_cast<int>(std::floor(xa / (cell * 3))),
                    fj = static_cast<int>(std::floor(za / (cell * 2)));
                // 4.999 rather than 5 keeps a hash of exactly 1 on the last crop, index 4.
                std::size_t crop = static_cast<std::size_t>(cellHash(fi, fj) * 4.999f);
                // Coarse cells that hold a seed keep their grass.
                if (dist[field(xa, za)] > 0) c = mixOf(c, kCrops[crop], 0.85f);
            }
            c = shadeOf(c, 0.94f + 0.1f * cellHash(i, j));
            // Height is measured from the local base, so a line on high ground does not turn its
            // surroundings to rock. A cell 15 above rockFrom is mixed by 0.5, and the limit of 0.7
            // comes at 21.
            float top = std::max({p00.y, p10.y, p01.y, p11.y}) - base[field(xa, za)];
            if (top > st.rockFrom)
                c = mixOf(c, st.rock, std::clamp((top - st.rockFrom) / 30, 0.0f, 0.7f));  // rocky tops
            if (top > st.snowFrom) c = mixOf(c, st.snow, std::clamp((top - st.snowFrom) / 25, 0.0f, 1.0f));
            // Both triangles wind so that their normals point up, and they share the 00-11 edge
            // that gridHeight relies on.
            b.tri(p00, p01, p11, c);
            b.tri(p00, p11, p10, shadeOf(c, 0.97f));
        }

    // The beds: a strip just under the ballast, banks out to the land on both sides.
    for (auto& line : in.lines) {
        std::vector<Vec3> pts;
        // Points within 0.5 of the last kept one are dropped, since so short a segment has no
        // dependable direction. Fewer than two left make no strip.
        for (Vec3 p : densify(line, 20))
            if (pts.empty() || distance(pts.back(), p) > 0.5f) pts.push_back(p);
        if (pts.size() < 2) continue;
        std::size_t m = pts.size();
        auto segSide = [&](std::size_t k) {
            Vec3 d = pts[k + 1] - pts[k];
            // Slope is taken out, so the bed stays level from side to side on a gradient.
            d.y = 0;
            d = normalize(d);
            return Vec3{d.z, 0, -d.x};
        };
        struct Row {
            Vec3 lo, li, ri, ro;
        };
        std::vector<Row> rows(m);
        for (std::size_t k = 0; k < m; ++k) {
            // Each point takes the mean of the sides before and after it, the ends just their own.
            // Neighbouring strips share this row, so bends leave no gaps.
            Vec3 a = k > 0 ? segSide(k - 1) : segSide(0), c = k + 1 < m ? segSide(k) : segSide(m - 2);
            Vec3 sd = normalize(a + c);
            // Where the line doubles back the two sides cancel, and the outgoing one is used.
            if (length(sd) < 0.5f) sd = c;
            Vec3 p = pts[k], flat{0, p.y - kBedDrop, 0};
            Vec3 li = p + sd * -kBedHalfWidth, ri = p + sd * kBedHalfWidth;
            // The inner edges lie level, kBedDrop below the track, while the outer ones drop or
            // climb to the land.
            li.y = ri.y = flat.y;
            Vec3 lo = p + sd * -kBankWidth, ro = p + sd * kBankWidth;
            lo.y = gridHeight(lo.x, lo.z);
            ro.y = gridHeight(ro.x, ro.z);
            rows[k] = {lo, li, ri, ro};
        }
        for (std::size_t k = 0; k + 1 < m; ++k) {
            const Row &r0 = rows[k], &r1 = rows[k + 1];
            // Tint follows position in squares of 20, about one strip's length, so it varies along
            // the line but comes out the same on each build.
            float tint = 0.95f + 0.08f * cellHash(static_cast<int>(pts[k].x / 20), static_cast<int>(pts[k].z / 20));
            Color bank = shadeOf(mixOf(st.grassA, st.bed, 0.35f), tint);
            b.quad(r0.lo, r1.lo, r1.li, r0.li, bank);
            b.quad(r0.li, r1.li, r1.ri, r0.ri, shadeOf(st.bed, tint));
            b.quad(r0.ri, r1.ri, r1.ro, r0.ro, shadeOf(bank, 0.96f));
        }
    }
    return t;
}

std::optional<float> Terrain::heightAt(float x, float z) const {
    const auto& v = mesh_.vertices;
    if (v.empty()) return std::nullopt;
    // The first call sorts the triangles into square buckets and later calls reuse them, so the
    // mesh must not change after that.
    if (buckets_.empty()) {
        float mnx = 1e30f, mnz = 1e30f, mxx = -1e30f, mxz = -1e30f;
        for (auto& p : v)
            mnx = std::min(mnx, p.px), mnz = std::min(mnz, p.pz), mxx = std::max(mxx, p.px), mxz = std::max(mxz, p.pz);
        bx0_ = mnx, bz0_ = mnz;
        // Buckets are at least 50 wide and about 400 a side at most. A span of 1800 gives 36 + 1 =
        // 37; the extra one holds the far edge.
        bucket_ = std::max(50.0f, std::max(mxx - mnx, mxz - mnz) / 400);
        bn_ = static_cast<int>(std::max(mxx - mnx, mxz - mnz) / bucket_) + 1;
        buckets_.resize(static_cast<std::size_t>(bn_) * static_cast<std::size_t>(bn_));
        // Every three vertices make a triangle, known by its first index. It goes into each bucket
        // its bounds touch, so a lookup needs only one bucket.
        for (std::size_t t = 0; t + 2 < v.size(); t += 3) {
            float ax = std::min({v[t].px, v[t + 1].px, v[t + 2].px}),
                  bx = std::max({v[t].px, v[t + 1].px, v[t + 2].px});
            float az = std::min({v[t].pz, v[t + 1].pz, v[t + 2].pz}),
                  bz = std::max({v[t].pz, v[t + 1].pz, v[t + 2].pz});
            int i0 = std::clamp(static_cast<int>((ax - bx0_) / bucket_), 0, bn_ - 1),
                i1 = std::clamp(static_cast<int>((bx - bx0_) / bucket_), 0, bn_ - 1);
            int j0 = std::clamp(static_cast<int>((az - bz0_) / bucket_), 0, bn_ - 1),
                j1 = std::clamp(static_cast<int>((bz - bz0_) / bucket_), 0, bn_ - 1);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i)
                    buckets_[static_cast<std::size_t>(j) * static_cast<std::size_t>(bn_) + static_cast<std::size_t>(i)]
                        .push_back(t);
        }
    }
    int i = static_cast<int>(std::floor((x - bx0_) / bucket_)), j = static_cast<int>(std::floor((z - bz0_) / bucket_));
    if (i < 0 || j < 0 || i >= bn_ || j >= bn_) return std::nullopt;
    std::optional<float> best;
    for (std::size_t t :
         buckets_[static_cast<std::size_t>(j) * static_cast<std::size_t>(bn_) + static_cast<std::size_t>(i)]) {
        const Vertex &a = v[t], &b = v[t + 1], &c = v[t + 2];
        // Twice the triangle's area seen from above. Near zero it stands on edge, has no single
        // height at a point and would make the divisions blow up.
        float d = (b.pz - c.pz) * (a.px - c.px) + (c.px - b.px) * (a.pz - c.pz);
        if (std::fabs(d) < 1e-9f) continue;
        float l1 = ((b.pz - c.pz) * (x - c.px) + (c.px - b.px) * (z - c.pz)) / d;
        float l2 = ((c.pz - a.pz) * (x - c.px) + (a.px - c.px) * (z - c.pz)) / d;
        float l3 = 1 - l1 - l2;
        // A little slack, so that rounding does not let a point on a shared edge miss both
        // triangles.
        const float eps = -1e-4f;
        if (l1 < eps || l2 < eps || l3 < eps) continue;
        float y = l1 * a.py + l2 * b.py + l3 * c.py;
        // The beds lie over the land tiles, so the highest hit is the surface seen from above.
        if (!best || y > *best) best = y;
    }
    return best;
}

}  // namespace ml::gl
