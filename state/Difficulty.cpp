/*
 * Keeps the difficulty choice in the settings store and works out the rules that depend on it.
 * Only current() and set() touch the store; the functions that take a difficulty normalise it
 * themselves, so a caller may pass a raw value.
 */
#include "state/Difficulty.h"

#include "platform/Runtime.h"
#include "state/SaveKeys.h"

namespace ml {

int Difficulty::normalised(int difficulty) {
    return difficulty == kRelaxed || difficulty == kExpert ? difficulty : kStandard;
}

int Difficulty::current() {
    // An absent key would read 0, relaxed: a player who never chose plays standard.
    if (!Runtime::exists() || !rt().store().has(SaveKeys::kDifficulty)) return kStandard;
    return normalised(rt().store().getInt(SaveKeys::kDifficulty));
}

void Difficulty::set(int difficulty) {
    if (Runtime::exists()) rt().store().setInt(SaveKeys::kDifficulty, normalised(difficulty));
}

std::string Difficulty::name(int difficulty) {
    switch (normalised(difficulty)) {
        case kRelaxed:
            return "RELAXED";
        case kExpert:
            return "EXPERT";
        default:
            return "STANDARD";
    }
}

int Difficulty::timeLimit(int seconds, int difficulty) {
    switch (normalised(difficulty)) {
        case kRelaxed:
            return seconds * 2;
        case kExpert:
            // Adding 99 before the integer division rounds up: 101 seconds give (8080 + 99) / 100
            // = 81.
            return (seconds * kExpertTimePercent + 99) / 100;
        default:
            return seconds;
    }
}

int Difficulty::penaltyPoints(int points, int difficulty) {
    return normalised(difficulty) == kExpert ? points * 2 : points;
}

bool Difficulty::overSpeedPunished(int speed, int limit, int difficulty) {
    if (speed <= limit) return false;
    // With a limit of 60, relaxed lets 69 pass and punishes 70; the other two punish 61.
    return normalised(difficulty) != kRelaxed || speed - limit >= kRelaxedOverSpeedGrace;
}

bool Difficulty::judgesStops(int difficulty) {
    return normalised(difficulty) == kExpert;
}

int Difficulty::starsForAccuracy(int accuracy) {
    // The bounds are inclusive: 80 earns three stars, 60 two, 59 one.
    return accuracy >= 80 ? 3 : accuracy >= 60 ? 2 : 1;
}

}  // namespace ml
