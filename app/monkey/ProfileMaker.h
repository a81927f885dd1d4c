#pragma once
// Saved progress to start a monkey session from: a fresh install, or a
// veteran's store with journeys done, trains bought, XP and timers running.
#include <random>

#include "platform/SettingsStore.h"

namespace ml {

class ProfileMaker {
public:
    static void veteran(std::mt19937& rng, SettingsStore& store);
};

}  // namespace ml
