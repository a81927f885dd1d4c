#pragma once
// The values of the ten per-train keys and the ownership flag that the first
// garage start writes, one row per train, and the seeding itself.
#include <array>

#include "platform/SettingsStore.h"

namespace ml {

struct FirstRunValues {
    int train;  // 1..6 (1..3 India, 4..6 Pakistan)
    int speed, speedMax;
    float speedSlot;
    int brake, brakeMax;
    float brakeSlot;
    int control, controlMax;
    float controlSlot;
    float accuracySlot;
    int buy;

    // Trains 1 to 6 in order.
    static const std::array<FirstRunValues, 6>& rows();
    // Marker value of "FIRST_TIME_VALUES" once seeded.
    static constexpr int kSeededMarker = 100;
};

// True while "FIRST_TIME_VALUES" reads 0: the seeding has not completed yet.
bool needsFirstRunSeeding(const SettingsStore& store);

// Writes every first-run value, overwriting what the keys held: per train the
// SPEED … ACCURACY_SLOT keys, then the six BUY flags, then "SELECTED_TRAIN" 1,
// both unlock indices 0, "TOTAL_XP" 500, and last the marker — so a seeding cut
// short runs again in full at the next start.
void seedFirstRun(SettingsStore& store);

}  // namespace ml
