#pragma once
// The two text stamps of the saved progress: "EXIT_TIME", the moment the app
// was left as a packed 64-bit date-time in decimal, and "ACCEPT_DAY", the
// English weekday name of the last daily-reward claim.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Clock.h"

namespace ml {

// Packed form of a UTC moment: bit 63 set (local-time marker), bit 62 clear,
// the tick count in bits 0..61, read as signed — i.e. the decimal of T − 2^63.
std::int64_t packExitTime(std::int64_t utcTicks);
std::string encodeExitTime(std::int64_t utcTicks);
// The text to store as "EXIT_TIME" for the clock's current moment.
std::string exitTimeNow(const Clock& clock);

// The stored moment as local ticks, or nullopt when the text is not a plain
// signed 64-bit decimal (optional "-", digits only, nothing else) or names a
// tick count outside 0001-01-01 … 9999-12-31.
//   bits 63,62 = 0,0: ticks of unspecified kind, taken as local time;
//   0,1: UTC ticks, converted to local time;
//   1,x: UTC ticks in bits 0..61 (the form the game writes), converted to local time.
std::optional<std::int64_t> decodeExitTime(const std::string& text, const Clock& clock);

// Whole seconds (fraction dropped) from the stored moment to the clock's local
// now; negative when the clock was set back. nullopt when the text is invalid.
std::optional<std::int64_t> secondsAwaySince(const std::string& text, const Clock& clock);

// "Sunday" … "Saturday" for the clock's local date, whatever the device language.
std::string weekdayNameToday(const Clock& clock);

}  // namespace ml
