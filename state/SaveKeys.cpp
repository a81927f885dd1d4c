/*
 * Builds the text keys that saved values live under. The forms without a country argument look it
 * up in the store through isIndia() and so need a runtime; the rest only join strings.
 * linkedKeyType() works the other way round, rebuilding candidate keys to recognise a given one.
 * Changing any piece of a key leaves the values already saved under the old text unread.
 */
#include "state/SaveKeys.h"

#include "platform/Runtime.h"
#include "state/Difficulty.h"

namespace ml::SaveKeys {

namespace {
// Every personal-best key is made here, so that a further qualifier (a difficulty, say) goes
// onto all of them in one place.
std::string levelBest(bool india, int i, const char* what, int difficulty) {
    // For example, Pakistan, journey 3, "TIME" and expert give "LEVEL_PAK_3_BEST_TIME_EXPERT".
    return (india ? "LEVEL_" : "LEVEL_PAK_") + std::to_string(i) + "_BEST_" + what + difficultySuffix(difficulty);
}
std::string train(int n, const char* suffix) {
    // The suffix brings its own underscore: 2 with "_BRAKE_MAX" gives "TRAIN_2_BRAKE_MAX".
    return "TRAIN_" + std::to_string(n) + suffix;
}
}  // namespace

std::string trainSpeed(int n) {
    return train(n, "_SPEED");
}
std::string trainSpeedMax(int n) {
    return train(n, "_SPEED_MAX");
}
std::string trainSpeedSlot(int n) {
    return train(n, "_SPEED_SLOT");
}
std::string trainBrake(int n) {
    return train(n, "_BRAKE");
}
std::string trainBrakeMax(int n) {
    return train(n, "_BRAKE_MAX");
}
std::string trainBrakeSlot(int n) {
    return train(n, "_BRAKE_SLOT");
}
std::string trainControl(int n) {
    return train(n, "_CONTROL");
}
std::string trainControlMax(int n) {
    return train(n, "_CONTROL_MAX");
}
std::string trainControlSlot(int n) {
    return train(n, "_CONTROL_SLOT");
}
std::string trainAccuracySlot(int n) {
    return train(n, "_ACCURACY_SLOT");
}
std::string trainBuy(int n) {
    return train(n, "_BUY");
}

bool isIndia() {
    // Read from the store on each call, so a change of country shows in the next key built.
    return isIndia(rt().store().getInt(kTrainType));
}
std::string countryForm(const std::string& indiaKey, const std::string& pakistanKey) {
    return isIndia() ? indiaKey : pakistanKey;
}

std::string unlockedLevel(bool india) {
    return india ? kUnlockedLevel : kUnlockedLevelPak;
}
std::string unlockedLevel() {
    return unlockedLevel(isIndia());
}
std::string lvlCompleted(int t) {
    return std::to_string(t) + "_Lvl_Completed";
}
std::string levelStars(bool india, int i) {
    return (india ? "levelNo" : "levelNo_PAK") + std::to_string(i) + "totalStar";
}
std::string levelStars(int i) {
    return levelStars(isIndia(), i);
}
std::string levelStarsExpert(bool india, int i) {
    // A fixed ending, not difficultySuffix(): these stars have no relaxed form, and the plain key
    // serves all difficulties.
    return levelStars(india, i) + "_EXPERT";
}
std::string levelStarsExpert(int i) {
    return levelStarsExpert(isIndia(), i);
}
std::string lvlNeedStar(int i) {
    return "LVL_" + std::to_string(i) + "_NeedStar";
}
std::string currentLvl(bool india) {
    return india ? kCurrentLvlInd : kCurrentLvlPak;
}
std::string currentLvl() {
    return currentLvl(isIndia());
}
std::string levelFreeEntry(bool india, int i) {
    return (india ? "LEVEL_" : "LEVEL_PAK_") + std::to_string(i) + "_FREE_ENTRY";
}
std::string levelFreeEntry(int i) {
    return levelFreeEntry(isIndia(), i);
}
std::string difficultySuffix(int difficulty) {
    // A further difficulty needs its own case here; falling to the default would make it share
    // standard's keys and overwrite standard's bests.
    switch (Difficulty::normalised(difficulty)) {
        case Difficulty::kRelaxed:
            return "_RELAXED";
        case Difficulty::kExpert:
            return "_EXPERT";
        default:
            return "";
    }
}
std::string levelBestTime(bool india, int i, int difficulty) {
    return levelBest(india, i, "TIME", difficulty);
}
std::string levelBestAccuracy(bool india, int i, int difficulty) {
    return levelBest(india, i, "ACCURACY", difficulty);
}
std::string levelAnimation(int i) {
    return "LEVEL_" + std::to_string(i) + "_ANIMATION";
}

std::string bestRun(bool india, int i, int difficulty) {
    // The number follows the prefix directly, so levelBest() does not fit; the shared suffix keeps
    // the two patterns alike. Pakistan, journey 3, relaxed gives "BEST_RUN_PAK_3_RELAXED".
    return (india ? "BEST_RUN_" : "BEST_RUN_PAK_") + std::to_string(i) + difficultySuffix(difficulty);
}

std::string linkedBestTime(const std::string& k, int difficulty) {
    // k goes in unchecked: unless it is 24 lower-case hex digits, linkedKeyType() will not
    // recognise the key.
    return kLinkedPrefix + k + "_BEST_TIME" + difficultySuffix(difficulty);
}
std::string linkedBestAccuracy(const std::string& k, int difficulty) {
    return kLinkedPrefix + k + "_BEST_ACCURACY" + difficultySuffix(difficulty);
}
std::string linkedBestRun(const std::string& k, int difficulty) {
    return kLinkedPrefix + k + "_BEST_RUN" + difficultySuffix(difficulty);
}

// Cuts the content key out of the text, builds the possible keys from it and compares them whole,
// so extra text after a valid ending gives 0.
char linkedKeyType(const std::string& key) {
    constexpr std::size_t kKeyDigits = 24;
    // The prefix has 7 characters, so anything under 31 is refused; substr() would otherwise
    // quietly return fewer than 24 digits.
    if (key.rfind(kLinkedPrefix, 0) != 0 || key.size() < kLinkedPrefix.size() + kKeyDigits) return 0;
    const std::string k = key.substr(kLinkedPrefix.size(), kKeyDigits);
    // Capital A to F is refused, so one content key has one accepted spelling.
    for (char c : k)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
    // Covers the three difficulties; keys of a further one would return 0 until this bound is
    // raised.
    for (int d = 0; d <= 2; ++d) {
        if (key == linkedBestTime(k, d) || key == linkedBestAccuracy(k, d)) return 'i';
        if (key == linkedBestRun(k, d)) return 's';
    }
    return 0;
}

}  // namespace ml::SaveKeys
