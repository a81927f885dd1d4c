/*
 * Fills a store with the progress of someone who has played for a while, drawn from the caller's
 * generator, so the same generator state gives the same choices. First-run values go in first and
 * later writes replace some of them. The country drawn early decides which trains can be owned and
 * which journeys get the larger share of progress.
 */
#include "app/monkey/ProfileMaker.h"

#include <algorithm>

#include "state/FirstRunValues.h"
#include "state/SaveKeys.h"

namespace ml {

void ProfileMaker::veteran(std::mt19937& rng, SettingsStore& s) {
    namespace K = SaveKeys;
    auto upTo = [&](int hi) { return std::uniform_int_distribution<int>(0, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    seedFirstRun(s);
    bool india = chance(0.5);
    s.setInt(K::kTrainType, india ? 1 : 2);
    // Trains 1 to 3 belong to India and 4 to 6 to Pakistan.
    const int first = india ? 1 : 4;
    for (int n = first + 1; n <= first + 2; ++n) s.setInt(K::trainBuy(n), chance(0.4) ? 1 : 0);
    std::vector<int> owned;
    // The first train is not written above, so its bought mark has to come from the first-run
    // values. The selection below needs at least one owned train.
    for (int n = first; n <= first + 2; ++n)
        if (s.getInt(K::trainBuy(n)) == 1) owned.push_back(n);
    s.setInt(K::kSelectedTrain, owned[static_cast<std::size_t>(upTo(static_cast<int>(owned.size()) - 1))]);
    for (int n : owned) {
        s.setFloat(K::trainSpeedSlot(n), static_cast<float>(std::max(upTo(6), 2)));
        s.setFloat(K::trainBrakeSlot(n), static_cast<float>(std::max(upTo(6), 1)));
    }
    // Journeys done in order, each with its three stars; the map unlocks one past the last.
    for (bool country : {true, false}) {
        int completed = country == india ? upTo(12) : (chance(0.3) ? upTo(4) : 0);
        s.setInt(K::lvlCompleted(country ? 1 : 2), completed);
        // Levels count from 0: with 3 done, levels 0 to 2 are finished and 3 is open. With all 12
        // done it stays at 11.
        s.setInt(K::unlockedLevel(country), std::min(completed, 11));
        int stars = 0;
        for (int i = 0; i < completed; ++i) {
            s.setInt(K::levelStars(country, i), 3);
            s.setInt(K::levelFreeEntry(country, i), 1);
            // The total counts the first ten levels, so it stops at 30.
            if (i <= 9) stars += 3;
        }
        if (country == india) s.setInt(K::kAllLvlStar, stars);
        s.setInt(K::currentLvl(country), upTo(std::min(completed, 11)));
    }
    s.setInt(K::kTotalXp, chance(0.2) ? upTo(150) : upTo(30000));
    s.setInt(K::kFirstTimeTutorial, chance(0.8) ? 100 : 0);
    s.setInt(K::kFirstSignal, chance(0.7) ? 100 : 0);
    s.setInt(K::kMusicOnOff, chance(0.2) ? 1 : 0);
    s.setInt(K::kSoundOnOff, chance(0.2) ? 1 : 0);
    s.setFloat(K::kFreecoinEnableTime, chance(0.5) ? 0.0f : static_cast<float>(upTo(3600)));
    s.setInt(K::kFoucusSss, 0);
    s.setInt(K::kOneTimeSet, 1);
    s.setInt(K::kIncValue, 1 + upTo(6));
    s.setInt(K::kFirsttimeSet, 100);
    static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    if (chance(0.7)) s.setString(K::kAcceptDay, days[upTo(6)]);
}

}  // namespace ml
