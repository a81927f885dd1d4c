#pragma once
// Which run of a journey is kept as its best, and where it is kept: a completed run
// beats the stored one when it took less game time (or when none is stored). One
// record per journey, country and difficulty, in the settings store beside the stars.
#include <optional>

#include "journey/RunRecord.h"
#include "platform/SettingsStore.h"
#include "state/Difficulty.h"

namespace ml {

class BestRun {
public:
    static bool beats(const RunRecord& candidate, const RunRecord* stored);
    // The stored best of journey `level` in the country of `trainType` (1 India) on
    // `difficulty` (state/Difficulty.h), when it reads well.
    static std::optional<RunRecord> load(const SettingsStore& store, int level, int trainType,
                                         int difficulty = Difficulty::kStandard);
    // Stores `run`, driven on `difficulty`, when it beats that difficulty's stored best and
    // fits; true when it was stored. Call it inside the batch of the journey's other
    // completion writes.
    static bool offer(SettingsStore& store, const RunRecord& run, int difficulty = Difficulty::kStandard);
    // The same for a journey from a link, kept under its content key (run.journeyKey).
    static std::optional<RunRecord> loadLinked(const SettingsStore& store, const std::string& key, int difficulty);
    static bool offerLinked(SettingsStore& store, const RunRecord& run, int difficulty);
};

}  // namespace ml
