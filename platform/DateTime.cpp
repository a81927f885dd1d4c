/*
 * Converts between calendar dates and ticks by way of a whole day count, and builds weekday names,
 * parsing and formatting on that. Internally a year starts in March, which puts the leap day last,
 * and years are grouped in 400-year eras of 146097 days. Both directions must use the same
 * offsets, or a round trip would shift the date.
 */
#include "platform/DateTime.h"

#include <cstdio>

namespace ml {

namespace {
// Days since 1970-01-01 for a civil date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year. For 1970-01-01, y becomes 1969,
    // era 4, yoe 369, doy 306 and doe 135080, and the result is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March = 0 to February = 11; (153 * month + 2) / 5 gives the days before
    // each, such as 31 for April and 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
constexpr std::int64_t kEpochDays = 719162;  // days from 0001-01-01 to 1970-01-01
}  // namespace

std::int64_t ticksFromCivil(const CivilTime& c) {
    std::int64_t days = daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) + kEpochDays;
    std::int64_t secs = days * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
    return secs * kTicksPerSecond + c.tick;
}

CivilTime civilFromTicks(std::int64_t ticks) {
    std::int64_t days = ticks / kTicksPerDay;
    std::int64_t rem = ticks % kTicksPerDay;
    // Rounds the day down for negative ticks: -1 becomes day -1 with the last tick of that day as
    // remainder.
    if (rem < 0) {
        rem += kTicksPerDay;
        --days;
    }
    std::int64_t z = days - kEpochDays + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters on an era's final day:
    // doe 146096 gives 145999 / 365 = 399, where leaving it out would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime c;
    c.year = static_cast<int>(y + (m <= 2));
    c.month = static_cast<int>(m);
    c.day = static_cast<int>(d);
    std::int64_t secs = rem / kTicksPerSecond;
    c.tick = static_cast<int>(rem % kTicksPerSecond);
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    return c;
}

int weekdayOfTicks(std::int64_t ticks) {
    std::int64_t days = ticks / kTicksPerDay;
    // Rounds down as in civilFromTicks(), so tick -1 falls on a Sunday.
    if (ticks % kTicksPerDay < 0) --days;
    // 0001-01-01 was a Monday.
    return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

const char* weekdayName(int weekday) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Any integer is wrapped into the table: 7 gives Sunday and -1 gives Saturday.
    return names[((weekday % 7) + 7) % 7];
}

std::optional<CivilTime> parseIsoLocal(const std::string& text) {
    CivilTime c;
    char sep = 0;
    int consumed = 0;
    // %n is not included in sscanf's count, so 7 means all fields were read. Comparing consumed
    // with the size refuses trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &c.year, &c.month, &c.day, &sep, &c.hour, &c.minute,
                    &c.second, &consumed) != 7 ||
        static_cast<std::size_t>(consumed) != text.size() || (sep != 'T' && sep != ' '))
        return std::nullopt;
    if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 || c.hour > 23 || c.minute > 59 ||
        c.second > 59 || c.hour < 0 || c.minute < 0 || c.second < 0)
        return std::nullopt;
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year and 1900 is not, so 1900-02-29 is refused below.
    bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
    int maxDay = mdays[c.month - 1] + (c.month == 2 && leap ? 1 : 0);
    if (c.day > maxDay) return std::nullopt;
    return c;
}

std::string formatIso(std::int64_t ticks) {
    CivilTime c = civilFromTicks(ticks);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

}  // namespace ml
