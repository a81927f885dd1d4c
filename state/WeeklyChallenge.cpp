#include "state/WeeklyChallenge.h"

#include "platform/DateTime.h"

namespace ml {

WeeklyChallenge WeeklyChallenge::forUtcTicks(std::int64_t utcTicks) {
    WeeklyChallenge c;
    c.week = (utcTicks < 0 ? 0 : utcTicks) / kTicksPerDay / 7;
    // A fixed mix of the week number (splitmix64's finaliser): neighbouring weeks differ.
    std::uint64_t z = static_cast<std::uint64_t>(c.week) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    c.journey = static_cast<int>(z % kJourneys);
    c.difficulty = static_cast<int>(z / kJourneys % 3);
    return c;
}

}  // namespace ml
