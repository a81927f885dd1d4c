/*
 * Turns the moment of leaving the app into a signed decimal text and back, and derives from it the
 * seconds spent away. Encoding stores UTC ticks with a marker bit; decoding checks the text,
 * strips the markers and returns local ticks, which can then be compared with the clock's local
 * time.
 */
#include "state/SaveStamps.h"

#include <charconv>

#include "platform/DateTime.h"

namespace ml {

namespace {
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
// The low 62 bits; kMaxTicks is below 2^62, so a valid tick count loses nothing to the mask.
constexpr std::uint64_t kTicksMask = kUtcBit - 1;
// Last tick of 9999-12-31.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
}  // namespace

std::int64_t packExitTime(std::int64_t utcTicks) {
    auto bits = (static_cast<std::uint64_t>(utcTicks) & kTicksMask) | kLocalBit;
    // The top bit makes the number negative: tick 0 is stored as "-9223372036854775808".
    return static_cast<std::int64_t>(bits);  // two's complement: T − 2^63
}

std::string encodeExitTime(std::int64_t utcTicks) {
    return std::to_string(packExitTime(utcTicks));
}

std::string exitTimeNow(const Clock& clock) {
    return encodeExitTime(clock.nowUtcTicks());
}

std::optional<std::int64_t> decodeExitTime(const std::string& text, const Clock& clock) {
    if (text.empty()) return std::nullopt;
    std::int64_t packed = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, packed);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12x"; a value too large for 64 bits fails through ec.
    if (ec != std::errc{} || end != last) return std::nullopt;

    auto bits = static_cast<std::uint64_t>(packed);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Only the upper bound needs a test, as the mask has already made the count non-negative.
    if (ticks > kMaxTicks) return std::nullopt;
    if (bits & kLocalBit) return clock.utcToLocal(ticks);
    if (bits & kUtcBit) return clock.utcToLocal(ticks);
    // Neither marker is set, so the count is already local and must not be shifted again.
    return ticks;
}

std::optional<std::int64_t> secondsAwaySince(const std::string& text, const Clock& clock) {
    auto moment = decodeExitTime(text, clock);
    if (!moment) return std::nullopt;
    // Both sides are local ticks; half a second in either direction gives 0.
    return (clock.nowLocalTicks() - *moment) / kTicksPerSecond;  // truncates toward zero
}

std::string weekdayNameToday(const Clock& clock) {
    return weekdayName(weekdayOfTicks(clock.nowLocalTicks()));
}

}  // namespace ml
