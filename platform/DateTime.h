#pragma once
// Calendar arithmetic on 100-nanosecond ticks since 0001-01-01 00:00:00
// (proleptic Gregorian calendar), the unit of the saved "EXIT_TIME" stamp.
#include <cstdint>
#include <optional>
#include <string>

namespace ml {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

struct CivilTime {
    int year = 1, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int tick = 0;  // 100-ns remainder within the second
};

// Days-from-civil and back (Howard Hinnant's algorithms), valid for years 1..9999.
std::int64_t ticksFromCivil(const CivilTime& c);
CivilTime civilFromTicks(std::int64_t ticks);
// 0 = Sunday … 6 = Saturday.
int weekdayOfTicks(std::int64_t ticks);
// English weekday name, independent of any locale: "Sunday" … "Saturday".
const char* weekdayName(int weekday);
// Parses "YYYY-MM-DDTHH:MM:SS" (the runner's --now); nullopt when malformed.
std::optional<CivilTime> parseIsoLocal(const std::string& text);
std::string formatIso(std::int64_t ticks);

}  // namespace ml
