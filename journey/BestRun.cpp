/*
 * Keeps the fastest completed run of each journey in the settings store as text. Both offer
 * functions load the stored best, compare it through beats() and write only when the new run wins
 * and its text is not empty. Built-in journeys are keyed by country, level and difficulty, linked
 * ones by content key and difficulty.
 */
#include "journey/BestRun.h"

#include "state/SaveKeys.h"

namespace ml {

bool BestRun::beats(const RunRecord& candidate, const RunRecord* stored) {
    if (!candidate.completed) return false;
    // A tie keeps the stored run: 90000 ms does not beat 90000 ms, 89999 ms does. A stored run
    // that was never completed loses to any completed one.
    return !stored || !stored->completed || candidate.endMs < stored->endMs;
}

std::optional<RunRecord> BestRun::load(const SettingsStore& store, int level, int trainType, int difficulty) {
    std::string text = store.getString(SaveKeys::bestRun(SaveKeys::isIndia(trainType), level, difficulty));
    if (text.empty()) return std::nullopt;
    std::string error;
    auto run = RunRecord::fromText(text, error);
    // A record of another journey under this key is as good as none.
    if (run && (run->level != level || SaveKeys::isIndia(run->trainType) != SaveKeys::isIndia(trainType)))
        return std::nullopt;
    return run;
}

bool BestRun::offer(SettingsStore& store, const RunRecord& run, int difficulty) {
    auto stored = load(store, run.level, run.trainType, difficulty);
    // A record that load() turned down counts as none, so the next completed run replaces it.
    if (!beats(run, stored ? &*stored : nullptr)) return false;
    std::string text = run.toText();
    if (text.empty()) return false;  // too long to keep: the old best stays
    store.setString(SaveKeys::bestRun(SaveKeys::isIndia(run.trainType), run.level, difficulty), text);
    return true;
}

std::optional<RunRecord> BestRun::loadLinked(const SettingsStore& store, const std::string& key, int difficulty) {
    if (key.empty()) return std::nullopt;
    std::string text = store.getString(SaveKeys::linkedBestRun(key, difficulty));
    if (text.empty()) return std::nullopt;
    std::string error;
    auto run = RunRecord::fromText(text, error);
    // The record carries its own journey key; one that differs from the key asked for belongs to
    // another journey.
    if (run && run->journeyKey != key) return std::nullopt;
    return run;
}

bool BestRun::offerLinked(SettingsStore& store, const RunRecord& run, int difficulty) {
    // Without a content key there is nothing to file the run under.
    if (run.journeyKey.empty()) return false;
    auto stored = loadLinked(store, run.journeyKey, difficulty);
    if (!beats(run, stored ? &*stored : nullptr)) return false;
    std::string text = run.toText();
    if (text.empty()) return false;
    store.setString(SaveKeys::linkedBestRun(run.journeyKey, difficulty), text);
    return true;
}

}  // namespace ml
