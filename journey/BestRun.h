#pragma once
// Which run of a journey is kept as its best, and where it is kept: a completed run
// beats the stored one when it took less game time (or when none is stored). One
// record per journey and country, in the settings store beside the stars.
#include <optional>

#include "journey/RunRecord.h"
#include "platform/SettingsStore.h"

namespace ml {

class BestRun {
public:
    static bool beats(const RunRecord& candidate, const RunRecord* stored);
    // The stored best of journey `level` in the country of `trainType` (1 India), when it reads well.
    static std::optional<RunRecord> load(const SettingsStore& store, int level, int trainType);
    // Stores `run` when it beats the stored best and fits; true when it was stored. Call it
    // inside the batch of the journey's other completion writes.
    static bool offer(SettingsStore& store, const RunRecord& run);
};

}  // namespace ml
