/*
 * Reads the system clock as 100 ns ticks counted from 0001-01-01, and works out the local zone's
 * offset at a given tick through the C library's time conversion.
 */
#include "backends/native/SystemClock.h"

#include <chrono>
#include <ctime>

namespace ml {

namespace {
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;  // 1970-01-01 in ticks since 0001-01-01
}

std::int64_t SystemClock::nowUtcTicks() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds divided by 100 are ticks, so one second after 1970 adds 10,000,000 to the epoch
    // constant.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

std::int64_t SystemClock::utcOffsetTicks(std::int64_t utcTicks) const {
    std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
    std::tm utc{};
    gmtime_s(&utc, &t);
    return static_cast<std::int64_t>(std::difftime(std::mktime(&local), std::mktime(&utc))) * kTicksPerSecond;
#else
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
#endif
}

}  // namespace ml
