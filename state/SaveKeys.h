#pragma once
// Every settings-store key of the game, spelled once. Keys that exist once per
// country take their India form when "TRAIN_TYPE" reads exactly 1 and their
// Pakistan form otherwise; the functions taking `india` leave that choice to
// the caller, the ones without it read "TRAIN_TYPE" themselves.
#include <string>

namespace ml::SaveKeys {

// Economy and train selection.
inline const std::string kTotalXp = "TOTAL_XP";
inline const std::string kTrainType = "TRAIN_TYPE";
inline const std::string kSelectedTrain = "SELECTED_TRAIN";
inline const std::string kFirstTimeValues = "FIRST_TIME_VALUES";

// Per-train values, n = train number 1 to 6.
std::string trainSpeed(int n);         // "TRAIN_" + n + "_SPEED"
std::string trainSpeedMax(int n);      // "TRAIN_" + n + "_SPEED_MAX"
std::string trainSpeedSlot(int n);     // "TRAIN_" + n + "_SPEED_SLOT" (float)
std::string trainBrake(int n);         // "TRAIN_" + n + "_BRAKE"
std::string trainBrakeMax(int n);      // "TRAIN_" + n + "_BRAKE_MAX"
std::string trainBrakeSlot(int n);     // "TRAIN_" + n + "_BRAKE_SLOT" (float)
std::string trainControl(int n);       // "TRAIN_" + n + "_CONTROL"
std::string trainControlMax(int n);    // "TRAIN_" + n + "_CONTROL_MAX"
std::string trainControlSlot(int n);   // "TRAIN_" + n + "_CONTROL_SLOT" (float)
std::string trainAccuracySlot(int n);  // "TRAIN_" + n + "_ACCURACY_SLOT" (float)
std::string trainBuy(int n);           // "TRAIN_" + n + "_BUY"

// True when "TRAIN_TYPE" reads exactly 1 (India); 0, 2 or anything else is Pakistan.
bool isIndia();
constexpr bool isIndia(int trainType) {
    return trainType == 1;
}
// The country form of a key kept once per country.
std::string countryForm(const std::string& indiaKey, const std::string& pakistanKey);

// Journeys and stars, i = level index from 0, t = the "TRAIN_TYPE" number.
inline const std::string kUnlockedLevel = "UnlockedLevel";
inline const std::string kUnlockedLevelPak = "UnlockedLevel_PAK";
std::string unlockedLevel(bool india);      // "UnlockedLevel" / "UnlockedLevel_PAK"
std::string unlockedLevel();                // country form from "TRAIN_TYPE"
std::string lvlCompleted(int t);            // t + "_Lvl_Completed"
std::string levelStars(bool india, int i);  // "levelNo" + i + "totalStar" / "levelNo_PAK" + i + "totalStar"
std::string levelStars(int i);              // country form from "TRAIN_TYPE"
// The best stars of journey i on expert, by accuracy (the stars above always hold 3 once the
// journey has been completed on any difficulty): "levelNo" + i + "totalStar_EXPERT" /
// "levelNo_PAK" + i + "totalStar_EXPERT".
std::string levelStarsExpert(bool india, int i);
std::string levelStarsExpert(int i);
inline const std::string kAllLvlStar = "ALL_LVL_STAR";
std::string lvlNeedStar(int i);  // "LVL_" + i + "_NeedStar"
inline const std::string kCurrentLvlInd = "CURRENT_LVL_IND";
inline const std::string kCurrentLvlPak = "CURRENT_LVL_PAK";
std::string currentLvl(bool india);  // "CURRENT_LVL_IND" / "CURRENT_LVL_PAK"
std::string currentLvl();
std::string levelFreeEntry(bool india, int i);  // "LEVEL_" + i + "_FREE_ENTRY" / "LEVEL_PAK_" + i + "_FREE_ENTRY"
std::string levelFreeEntry(int i);
std::string levelAnimation(int i);  // "LEVEL_" + i + "_ANIMATION" (both countries)
// The bests below are kept per difficulty (0 relaxed, 1 standard, 2 expert, as "DIFFICULTY"):
// standard's keys carry no suffix (they are the keys from before difficulties), relaxed's end
// in "_RELAXED", expert's in "_EXPERT". Anything outside 0..2 is standard.
std::string difficultySuffix(int difficulty);  // "_RELAXED", "", "_EXPERT"
// Personal bests of a completed journey: its fastest time on the journey clock in whole
// seconds (0: never completed since bests are kept), its best accuracy in percent.
// "LEVEL_" + i + "_BEST_TIME" / "LEVEL_PAK_" + i + "_BEST_TIME", then the difficulty's suffix
std::string levelBestTime(bool india, int i, int difficulty = 1);
// "LEVEL_" + i + "_BEST_ACCURACY" / "LEVEL_PAK_" + i + "_BEST_ACCURACY", then the suffix
std::string levelBestAccuracy(bool india, int i, int difficulty = 1);
// The fastest completed run of journey i, as base64 text (docs/runs.md):
// "BEST_RUN_" + i / "BEST_RUN_PAK_" + i, then the difficulty's suffix ("BEST_RUN_3_EXPERT").
std::string bestRun(bool india, int i, int difficulty = 1);
// A journey from a link or a file, not one of the map's: its bests are kept under its content
// key k (24 hex digits, world/levels/LevelContentKey.h), per difficulty, for both countries:
// "LINKED_" + k + "_BEST_TIME" (int), "_BEST_ACCURACY" (int), "_BEST_RUN" (string), then the
// difficulty's suffix. It earns no XP or stars and unlocks nothing.
inline const std::string kLinkedPrefix = "LINKED_";
std::string linkedBestTime(const std::string& k, int difficulty = 1);
std::string linkedBestAccuracy(const std::string& k, int difficulty = 1);
std::string linkedBestRun(const std::string& k, int difficulty = 1);
// 'i' (int), 's' (string) for a key of the pattern above, 0 for any other key.
char linkedKeyType(const std::string& key);
// The ghost train of the best run: 0 off, anything else (and absent) on.
inline const std::string kGhost = "GHOST";

// Scene hand-over, settings and one-time hints.
inline const std::string kNextLvlClick = "NEXT_LVL_CLICK";
inline const std::string kUpgradeScrClick = "Upgrade_SCR_CLICK";
inline const std::string kMusicOnOff = "MusicOnOff";
inline const std::string kSoundOnOff = "SoundOnOff";
inline const std::string kFirstTimeTutorial = "First_Time_Tutorial";
inline const std::string kFirstSignal = "First_Signal";
inline const std::string kFirstTimeRun = "FirstTimeRun";
inline const std::string kRateClick = "RATE_CLICK";
// 0 relaxed, 1 standard, 2 expert; absent: standard (state/Difficulty.h).
inline const std::string kDifficulty = "DIFFICULTY";

// Comfort choices (state/ComfortSettings.h reads them with their defaults).
inline const std::string kA11ySignalShapes = "A11Y_SIGNAL_SHAPES";
inline const std::string kA11yLeftHanded = "A11Y_LEFT_HANDED";
inline const std::string kA11yTextScale = "A11Y_TEXT_SCALE";
inline const std::string kA11yHaptics = "A11Y_HAPTICS";
inline const std::string kA11yReducedMotion = "A11Y_REDUCED_MOTION";
// Graphics (state/GraphicsSettings.h): 0 low, 1 medium, 2 high; absent: the game picks from
// its frame times (state/AutoQuality.h). Frames per second at most: 30 or 60; absent: 60.
inline const std::string kQuality = "QUALITY";
inline const std::string kFrameCap = "FRAME_CAP";
// "en", "hi" or "ur"; absent: the device's language (state/Language.h). A string.
inline const std::string kLanguage = "LANGUAGE";

// Free-XP timer and daily reward.
inline const std::string kFreecoinEnableTime = "FREECOIN_ENABLE_TIME";
inline const std::string kExitTime = "EXIT_TIME";
inline const std::string kFoucusSss = "FOUCUS_SSS";
inline const std::string kOneTimeSet = "One_Time_SET";
inline const std::string kIncValue = "INC_VALUE";
inline const std::string kAcceptDay = "ACCEPT_DAY";
inline const std::string kFirsttimeSet = "FIRSTTIME_SET";
inline const std::string kTickVal = "TICK_VAL";

}  // namespace ml::SaveKeys
