/*
 * Keeps a journey's best time and best accuracy as two independent values, so the pair may come
 * from different runs. Map journeys and linked ones differ only in the keys they build; both end
 * in recordUnder(), which compares, writes what improved and leaves the outcome in last(). The
 * text functions work on the records alone, while reading and recording need a runtime to exist.
 */
#include "state/PersonalBests.h"

#include <algorithm>
#include <cstdio>

#include "platform/Runtime.h"
#include "state/Difficulty.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {
std::string clock(int seconds) {
    // Minutes do not roll over into hours: 3700 seconds gives "61:40".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}
}  // namespace

PersonalBests::Result& PersonalBests::last() {
    // One instance for the whole process, empty until the first recorded run. The caller gets a
    // reference to it, so a later run changes what that reference shows.
    static Result r;
    return r;
}

PersonalBests::Record PersonalBests::read(bool india, int level, int difficulty) {
    SettingsStore& s = rt().store();
    return {s.getInt(SaveKeys::levelBestTime(india, level, difficulty)),
            s.getInt(SaveKeys::levelBestAccuracy(india, level, difficulty))};
}

PersonalBests::Record PersonalBests::read(int level) {
    return read(SaveKeys::isIndia(), level, Difficulty::current());
}

PersonalBests::Result PersonalBests::record(int level, int seconds, int accuracy, int difficulty) {
    // Read once, so that both keys are sure to name the same country.
    const bool india = SaveKeys::isIndia();
    return recordUnder(SaveKeys::levelBestTime(india, level, difficulty),
                       SaveKeys::levelBestAccuracy(india, level, difficulty), seconds, accuracy);
}

PersonalBests::Record PersonalBests::readLinked(const std::string& key, int difficulty) {
    SettingsStore& s = rt().store();
    return {s.getInt(SaveKeys::linkedBestTime(key, difficulty)),
            s.getInt(SaveKeys::linkedBestAccuracy(key, difficulty))};
}

PersonalBests::Result PersonalBests::recordLinked(const std::string& key, int seconds, int accuracy, int difficulty) {
    return recordUnder(SaveKeys::linkedBestTime(key, difficulty), SaveKeys::linkedBestAccuracy(key, difficulty),
                       seconds, accuracy);
}

PersonalBests::Result PersonalBests::recordUnder(const std::string& timeKey, const std::string& accuracyKey,
                                                 int seconds, int accuracy) {
    SettingsStore& s = rt().store();
    Result r;
    r.before = {s.getInt(timeKey), s.getInt(accuracyKey)};
    r.after = r.before;
    // Limits come before the comparisons, so a run is judged by the values that would be stored:
    // an accuracy of 104 counts as 100 and does not beat a stored 100.
    seconds = std::max(seconds, 1);
    accuracy = std::clamp(accuracy, 0, 100);
    // With no earlier record both values are new, even an accuracy of 0; after that a tie writes
    // nothing. With 161 s and 93% stored, a run of 150 s at 90% replaces the time only, leaving
    // 150 s and 93%.
    r.newTime = !r.before.any() || seconds < r.before.seconds;
    r.newAccuracy = !r.before.any() || accuracy > r.before.accuracy;
    if (r.newTime) {
        r.after.seconds = seconds;
        s.setInt(timeKey, seconds);
    }
    if (r.newAccuracy) {
        r.after.accuracy = accuracy;
        s.setInt(accuracyKey, accuracy);
    }
    // Kept even when nothing was beaten, so last() describes the latest run and not the latest
    // improvement.
    last() = r;
    return r;
}

std::string PersonalBests::completionLine(const Result& r) {
    std::string line;
    if (r.newTime) {
        line = "New best: " + clock(r.after.seconds);
        if (r.before.any()) line += ", " + std::to_string(r.before.seconds - r.after.seconds) + " s faster";
    } else {
        line = "Best: " + clock(r.after.seconds);
    }
    // The first run's accuracy is its own best: only a beaten one is news.
    if (r.newAccuracy && r.before.any()) line += "; best accuracy " + std::to_string(r.after.accuracy) + "%";
    return line;
}

std::string PersonalBests::cardLine(const Record& r) {
    if (!r.any()) return "No best yet";
    return "Best " + clock(r.seconds) + ", accuracy " + std::to_string(r.accuracy) + "%";
}

}  // namespace ml
