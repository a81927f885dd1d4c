#pragma once
// Trigger detection of one scene. Static volumes sit in a uniform grid (the
// broad phase), so a frame costs about movers × nearby volumes, not movers × all.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/TriggerVolume.h"

namespace ml {

class GameObject;

class TriggerIndex {
public:
    enum class Phase { Enter, Stay, Leave };
    using Report = std::function<void(Phase, GameObject& self, GameObject& other)>;

    void add(TriggerVolume* v);
    void remove(TriggerVolume* v);
    // Finds the overlapping pairs on the current positions and reports the changes.
    void detect(const Report& report);
    // The same pairs by checking every mover against every volume (tests compare the two).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> bruteForcePairs() const;
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& currentPairs() const { return pairs_; }
    std::size_t size() const { return byId_.size(); }

    float cellSize = 24.0f;

private:
    void rebuild();
    static bool usable(const TriggerVolume* v);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> computePairs();

    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, TriggerVolume*> byId_;
    std::vector<TriggerVolume*> movers_;
    std::vector<TriggerVolume*> statics_;
    std::vector<TriggerVolume::World> staticWorld_;  // static volumes do not move: shapes kept from the last rebuild
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> grid_;  // cell → static index
    std::vector<std::uint32_t> stamp_;
    std::uint32_t query_ = 0;
    bool dirty_ = true;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs_;  // sorted, first < second
};

}  // namespace ml
