/*
 * Keeps a table from key name to a bit mask of value types, and judges one key and type at a time
 * against it. The constructor fills the table once and check only reads it. A key the table does
 * not hold gets a second chance through SaveKeys::linkedKeyType, which goes by the key's pattern.
 * Either way an empty string means the type fits, and other text says what does not.
 */
#include "app/monkey/StoreKeyTypes.h"

#include "state/SaveKeys.h"

namespace ml {

StoreKeyTypes::StoreKeyTypes() {
    namespace K = SaveKeys;
    for (const std::string* k :
         {&K::kTotalXp,          &K::kTrainType,  &K::kSelectedTrain, &K::kFirstTimeValues,   &K::kUnlockedLevel,
          &K::kUnlockedLevelPak, &K::kAllLvlStar, &K::kCurrentLvlInd, &K::kCurrentLvlPak,     &K::kNextLvlClick,
          &K::kUpgradeScrClick,  &K::kMusicOnOff, &K::kSoundOnOff,    &K::kFirstTimeTutorial, &K::kFirstSignal,
          &K::kFirstTimeRun,     &K::kRateClick,  &K::kFoucusSss,     &K::kOneTimeSet,        &K::kIncValue,
          &K::kFirsttimeSet,     &K::kTickVal,    &K::kGhost})
        allowed_[*k] = kInt;
    for (const std::string* k :
         {&K::kA11ySignalShapes, &K::kA11yLeftHanded, &K::kA11yTextScale, &K::kA11yHaptics, &K::kA11yReducedMotion})
        allowed_[*k] = kInt;
    allowed_[K::kExitTime] = kString;
    allowed_[K::kAcceptDay] = kString;
    allowed_[K::kLanguage] = kString;
    // Counted down as a float; the sound object's countdown writes it as an int (the store
    // converts on reading, so both are documented).
    allowed_[K::kFreecoinEnableTime] = kFloat | kInt;
    allowed_[K::kDifficulty] = kInt;
    allowed_[K::kQuality] = kInt;
    allowed_[K::kFrameCap] = kInt;
    // Trains count from 1, unlike the level numbers below, which start at 0. The functions are
    // listed by address, so SaveKeys itself builds each train's key names and none is spelled out
    // here.
    for (int n = 1; n <= 6; ++n) {
        for (auto* f : {&K::trainSpeed, &K::trainSpeedMax, &K::trainBrake, &K::trainBrakeMax, &K::trainControl,
                        &K::trainControlMax, &K::trainBuy})
            allowed_[f(n)] = kInt;
        for (auto* f : {&K::trainSpeedSlot, &K::trainBrakeSlot, &K::trainControlSlot, &K::trainAccuracySlot})
            allowed_[f(n)] = kFloat;
    }
    for (int t = 0; t <= 2; ++t) allowed_[K::lvlCompleted(t)] = kInt;
    for (int i = 0; i <= 12; ++i) {
        for (bool india : {true, false}) {
            allowed_[K::levelStars(india, i)] = kInt;
            allowed_[K::levelStarsExpert(india, i)] = kInt;
            allowed_[K::levelFreeEntry(india, i)] = kInt;
            for (int d = 0; d <= 2; ++d) {
                allowed_[K::levelBestTime(india, i, d)] = kInt;
                allowed_[K::levelBestAccuracy(india, i, d)] = kInt;
                allowed_[K::bestRun(india, i, d)] = kString;
            }
        }
        allowed_[K::lvlNeedStar(i)] = kInt;
        allowed_[K::levelAnimation(i)] = kInt;
    }
}

std::string StoreKeyTypes::check(const std::string& key, StoredValue::Type type) const {
    auto it = allowed_.find(key);
    if (it == allowed_.end()) {
        // Keys of a journey from a link follow one pattern (state/SaveKeys.h).
        const char linked = SaveKeys::linkedKeyType(key);
        // A zero letter means the key does not fit the pattern either.
        if (!linked) return "no such key is documented";
        const bool isString = type == StoredValue::Type::String;
        // Equal when both are true (a string in a string key) or both false (a number in a number
        // key).
        if ((linked == 's') == isString) return {};
        return std::string("written as ") + StoredValue{type, 0, 0, {}}.typeName() + ", documented as " +
               (linked == 's' ? "string" : "int");
    }
    unsigned bit = type == StoredValue::Type::Int ? kInt : type == StoredValue::Type::Float ? kFloat : kString;
    if (it->second & bit) return {};
    // For a mask with two bits the message names only the first match: a string in
    // kFreecoinEnableTime tests 4 & 3, which is 0, and is reported as documented as int.
    return std::string("written as ") + StoredValue{type, 0, 0, {}}.typeName() + ", documented as " +
           ((it->second & kInt)     ? "int"
            : (it->second & kFloat) ? "float"
                                    : "string");
}

}  // namespace ml
