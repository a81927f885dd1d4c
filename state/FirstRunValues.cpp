/*
 * Holds the starting values of the six trains and writes them, with the opening progress, to a
 * settings store. needsFirstRunSeeding() reads the marker that seedFirstRun() writes, and must be
 * asked first: seeding does not check it and would overwrite upgrades, purchases and XP.
 */
#include "state/FirstRunValues.h"

#include "state/SaveKeys.h"

namespace ml {

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. Its initialisers are positional: each row must follow the field order of the struct.
const std::array<FirstRunValues, 6>& FirstRunValues::rows() {
    // Trains 4 to 6 repeat the speed and brake values of 1 to 3; their control differs.
    static const std::array<FirstRunValues, 6> table{{
        {1, 70, 120, 2.0f, 5, 15, 1.0f, 4, 8, 2.0f, 1.0f, 1},
        {2, 90, 160, 3.0f, 8, 17, 2.0f, 6, 12, 3.0f, 4.0f, 0},
        {3, 110, 220, 4.0f, 10, 20, 2.0f, 7, 15, 3.0f, 5.0f, 0},
        {4, 70, 120, 2.0f, 5, 15, 1.0f, 7, 15, 3.0f, 1.0f, 1},
        {5, 90, 160, 3.0f, 8, 17, 2.0f, 7, 15, 3.0f, 4.0f, 0},
        {6, 110, 220, 4.0f, 10, 20, 2.0f, 7, 15, 3.0f, 5.0f, 0},
    }};
    return table;
}

bool needsFirstRunSeeding(const SettingsStore& store) {
    return store.getInt(SaveKeys::kFirstTimeValues) == 0;
}

void seedFirstRun(SettingsStore& store) {
    // All or nothing: the marker written last must never stand without the values.
    SettingsStore::Batch batch(store);
    for (const auto& r : FirstRunValues::rows()) {
        // Keys are built from the row's own train number, 1 to 6, not from its index.
        const int n = r.train;
        store.setInt(SaveKeys::trainSpeed(n), r.speed);
        store.setInt(SaveKeys::trainSpeedMax(n), r.speedMax);
        store.setFloat(SaveKeys::trainSpeedSlot(n), r.speedSlot);
        store.setInt(SaveKeys::trainBrake(n), r.brake);
        store.setInt(SaveKeys::trainBrakeMax(n), r.brakeMax);
        store.setFloat(SaveKeys::trainBrakeSlot(n), r.brakeSlot);
        store.setInt(SaveKeys::trainControl(n), r.control);
        store.setInt(SaveKeys::trainControlMax(n), r.controlMax);
        store.setFloat(SaveKeys::trainControlSlot(n), r.controlSlot);
        store.setFloat(SaveKeys::trainAccuracySlot(n), r.accuracySlot);
    }
    for (const auto& r : FirstRunValues::rows()) store.setInt(SaveKeys::trainBuy(r.train), r.buy);
    store.setInt(SaveKeys::kSelectedTrain, 1);
    store.setInt(SaveKeys::kUnlockedLevel, 0);
    store.setInt(SaveKeys::kUnlockedLevelPak, 0);
    store.setInt(SaveKeys::kTotalXp, 500);
    // The batch is a local that lives until the function returns, so it covers this write too.
    store.setInt(SaveKeys::kFirstTimeValues, FirstRunValues::kSeededMarker);
}

}  // namespace ml
