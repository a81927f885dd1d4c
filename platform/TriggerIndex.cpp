/*
 * Finds which trigger volumes overlap and turns the difference from the previous call into enter,
 * stay and leave reports. Volumes register through add, which marks the index dirty, and the next
 * computePairs rebuilds the grid before using it. Each mover then tests the static volumes in the
 * cells it covers and the movers before it in the list, so two static volumes are never paired.
 * detect merges the sorted result with pairs_ and calls the report once for each side.
 */
#include "platform/TriggerIndex.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/TriggerVolume.h"

namespace ml {

namespace {
// Packs x into the upper 32 bits and z into the lower. The unsigned cast stops a negative z from
// sign-extending over x: cell (1, -1) gives 0x1FFFFFFFF.
std::int64_t cellKey(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
}
}  // namespace

void TriggerIndex::add(TriggerVolume* v) {
    // Ids only grow and are not reused, so an id kept in a pair cannot come to mean a later
    // volume.
    v->id_ = nextId_++;
    v->index_ = this;
    byId_[v->id_] = v;
    dirty_ = true;
}

void TriggerIndex::remove(TriggerVolume* v) {
    byId_.erase(v->id_);
    v->index_ = nullptr;
    dirty_ = true;
    // Dropping the pairs here means a removed volume gets no Leave report.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [&](auto& p) { return p.first == v->id_ || p.second == v->id_; }),
                 pairs_.end());
}

bool TriggerIndex::usable(const TriggerVolume* v) {
    return v->enabled && !v->gameObject().isDestroyed() && v->gameObject().activeInHierarchy();
}

void TriggerIndex::rebuild() {
    movers_.clear();
    statics_.clear();
    grid_.clear();
    std::vector<TriggerVolume*> all;
    all.reserve(byId_.size());
    for (auto& [id, v] : byId_) all.push_back(v);
    // Map order is unspecified; sorting by id makes the lists the same for the same volumes.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->id() < b->id(); });
    // Disabled volumes are filed too, since usable is checked at query time; switching one on or
    // off needs no rebuild.
    for (TriggerVolume* v : all) (v->moving() ? movers_ : statics_).push_back(v);
    staticWorld_.clear();
    staticWorld_.reserve(statics_.size());
    for (std::uint32_t i = 0; i < statics_.size(); ++i) {
        staticWorld_.push_back(statics_[i]->world());
        const auto& w = staticWorld_.back();
        // With cells of 24, a box from x = -5 to 30 covers cells -1 to 1, and its index goes into
        // each of them.
        int x0 = static_cast<int>(std::floor(w.aabbMin.x / cellSize)), x1 = static_cast<int>(std::floor(w.aabbMax.x / cellSize));
        int z0 = static_cast<int>(std::floor(w.aabbMin.z / cellSize)), z1 = static_cast<int>(std::floor(w.aabbMax.z / cellSize));
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) grid_[cellKey(x, z)].push_back(i);
    }
    stamp_.assign(statics_.size(), 0);
    query_ = 0;
    dirty_ = false;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> TriggerIndex::computePairs() {
    if (dirty_) rebuild();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    auto ordered = [](std::uint64_t a, std::uint64_t b) { return a < b ? std::pair{a, b} : std::pair{b, a}; };
    std::vector<TriggerVolume::World> moverWorld(movers_.size());
    for (std::size_t m = 0; m < movers_.size(); ++m) {
        TriggerVolume* mv = movers_[m];
        if (!usable(mv)) continue;
        moverWorld[m] = mv->world();
        const auto& w = moverWorld[m];
        // A new query number marks all statics as unvisited without clearing stamp_. Zero is
        // skipped because it is the value of a fresh stamp.
        if (++query_ == 0) {  // stamp wrapped: start over
            std::fill(stamp_.begin(), stamp_.end(), 0);
            query_ = 1;
        }
        int x0 = static_cast<int>(std::floor(w.aabbMin.x / cellSize)), x1 = static_cast<int>(std::floor(w.aabbMax.x / cellSize));
        int z0 = static_cast<int>(std::floor(w.aabbMin.z / cellSize)), z1 = static_cast<int>(std::floor(w.aabbMax.z / cellSize));
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto it = grid_.find(cellKey(x, z));
                if (it == grid_.end()) continue;
                for (std::uint32_t si : it->second) {
                    // A static spanning several cells turns up once per cell; the stamp lets only
                    // the first one be tested.
                    if (stamp_[si] == query_) continue;
                    stamp_[si] = query_;
                    TriggerVolume* sv = statics_[si];
                    if (&sv->gameObject() == &mv->gameObject() || !usable(sv)) continue;
                    if (TriggerVolume::overlaps(w, staticWorld_[si])) out.push_back(ordered(mv->id(), sv->id()));
                }
            }
        // Looking only at earlier movers meets each mover pair once, and their entries in
        // moverWorld are already filled. An unusable mover has an empty entry, so it must be
        // skipped before the test.
        for (std::size_t o = 0; o < m; ++o) {
            TriggerVolume* ov = movers_[o];
            if (!usable(ov) || &ov->gameObject() == &mv->gameObject()) continue;
            if (TriggerVolume::overlaps(w, moverWorld[o])) out.push_back(ordered(mv->id(), ov->id()));
        }
    }
    // The merge in detect relies on this ascending order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> TriggerIndex::bruteForcePairs() const {
    std::vector<TriggerVolume*> all;
    for (auto& [id, v] : byId_)
        if (usable(v)) all.push_back(v);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size(); ++j) {
            // The outer volume must be a mover, which leaves out static pairs just as the grid
            // search does.
            if (i == j || !all[i]->moving()) continue;
            if (all[j]->moving() && j < i) continue;  // mover pairs once
            if (&all[i]->gameObject() == &all[j]->gameObject()) continue;
            if (TriggerVolume::overlaps(all[i]->world(), all[j]->world())) {
                auto a = all[i]->id(), b = all[j]->id();
                out.push_back(a < b ? std::pair{a, b} : std::pair{b, a});
            }
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void TriggerIndex::detect(const Report& report) {
    auto now = computePairs();
    // Work out the changes first, then report: a report may add or remove volumes.
    struct Change {
        Phase phase;
        std::uint64_t a, b;
    };
    std::vector<Change> changes;
    std::size_t i = 0, j = 0;
    // Walks both sorted lists together. Old (1,2), (1,4) against new (1,4), (2,3) gives Leave
    // (1,2), Stay (1,4), Enter (2,3).
    while (i < pairs_.size() || j < now.size()) {
        if (j == now.size() || (i < pairs_.size() && pairs_[i] < now[j])) {
            changes.push_back({Phase::Leave, pairs_[i].first, pairs_[i].second});
            ++i;
        } else if (i == pairs_.size() || now[j] < pairs_[i]) {
            changes.push_back({Phase::Enter, now[j].first, now[j].second});
            ++j;
        } else {
            changes.push_back({Phase::Stay, now[j].first, now[j].second});
            ++i;
            ++j;
        }
    }
    // Stored before reporting, so that a remove called from a report prunes the new list rather
    // than one about to be overwritten.
    pairs_ = std::move(now);
    for (const Change& c : changes) {
        // Looked up again by id, because an earlier report may have removed either volume.
        auto ia = byId_.find(c.a), ib = byId_.find(c.b);
        if (ia == byId_.end() || ib == byId_.end()) continue;
        GameObject& ga = ia->second->gameObject();
        GameObject& gb = ib->second->gameObject();
        // A pair that ended because a volume was disabled, deactivated or destroyed ends silently;
        // Leave is for volumes that moved apart.
        if (c.phase == Phase::Leave && (!usable(ia->second) || !usable(ib->second))) continue;
        report(c.phase, ga, gb);
        // The first call may itself have removed one of the two.
        if (byId_.count(c.a) && byId_.count(c.b)) report(c.phase, gb, ga);
    }
}

}  // namespace ml
