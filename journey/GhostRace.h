#pragma once
// A run to race rather than the kept best (`--ghost FILE`, a run shared by link): the
// ghost train rides it on the journey it was driven on, and on no other.
#include <optional>

#include "journey/RunRecord.h"

namespace ml {

struct GhostRace {
    static inline std::optional<RunRecord> pending;
    // True when `run` was driven on the journey being played: the same content key for a
    // journey from a link or file, else the same journey of the map.
    static bool fitsJourney(const RunRecord& run, const std::string& linkedKey, int level) {
        return linkedKey.empty() ? run.journeyKey.empty() && run.level == level : run.journeyKey == linkedKey;
    }
};

}  // namespace ml
