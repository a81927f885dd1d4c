#pragma once
// The shared state of a running game: the journey being driven (a JourneyState, under
// the names below), the journey chosen on the map, the last speed board's limit and
// the app's address, plus accessors over a few saved keys. Class-wide members only;
// never saved, never reset by a scene change: startJourney() starts each drive afresh.
#include <string>

#include "state/JourneyState.h"

namespace ml {

class GameManager {
    static inline JourneyState journey_;

public:
    GameManager() = delete;

    // The drive's members, by name: each one is a field of journey().
    static inline bool& isGameOver = journey_.isGameOver;
    static inline bool& isGamePause = journey_.isGamePause;
    static inline bool& isTrainStop = journey_.isTrainStop;
    static inline bool& isGameCompleted = journey_.isGameCompleted;
    static inline bool& isFirstRightTurn = journey_.isFirstRightTurn;
    static inline bool& isSecondRightTurn = journey_.isSecondRightTurn;
    static inline bool& isThridRightTurn = journey_.isThridRightTurn;
    static inline bool& isFourthRightTurn = journey_.isFourthRightTurn;
    static inline bool& isFirstLeftTurn = journey_.isFirstLeftTurn;
    static inline bool& isSecondLeftTurn = journey_.isSecondLeftTurn;
    static inline bool& isThirdLeftTurn = journey_.isThirdLeftTurn;
    static inline bool& isFourthLeftTurn = journey_.isFourthLeftTurn;
    static inline int& speed = journey_.speed;
    static inline int& speedLimit_Min = journey_.speedLimit_Min;
    static inline int& accuracy = journey_.accuracy;
    static inline int& Lvl_XP = journey_.Lvl_XP;
    static inline std::string& failReason = journey_.failReason;
    static inline std::string& msgDisplay = journey_.msgDisplay;

    // The journey chosen, set on the map (or by whatever starts one) before it starts.
    static inline int levelNo = 0;
    static inline std::string fromStationName;
    static inline std::string toStationName;
    static inline std::string totalTimeDisplay;
    static inline int totalStartion = 50;
    // Set by the speed boards only: a journey drives under the last one's limit until its first board.
    static inline int speedLimit = 50;
    // App-details page of this game. Empty until init() has run; init() computes
    // it once from the build's address setting and the device's package id.
    static inline std::string gameURL;

    // Computes gameURL from rt().device() the first time it runs with a runtime
    // present; later calls change nothing. The app calls it right after creating
    // its runtime; every store accessor below also calls it, so a reader that
    // may run first (a test, a tool) only needs GameManager::init() itself.
    static void init();
    // The address part before the package id (MAINLINE_APP_DETAILS_URL).
    static const char* appDetailsAddress();

    // A journey starts: everything the drive owns back to its starting values. Called
    // before the journey's scene loads, by each way into a journey (the loading scene,
    // --level and --level-file, a link, the level check and the benches).
    static void startJourney();
    static const JourneyState& journey() { return journey_; }

    // Back to the values of a fresh process, gameURL included (tests).
    static void resetToInitialValues();

    // Settings-store accessors (country form: "TRAIN_TYPE" exactly 1 is India).
    static int getLevelUnlocked();
    static void setLevelUnlocked(int val);
    static int getStarCalculate(int lvlNo);
    static void setStarCalculate(int lvlNo, int star);
    static bool isMusicOnOff();
    static void setMusicOnOff(int val);
    static bool isSoundOnOff();
    static void setSoundOnOff(int val);
    static bool isFirstTimeRun();
    static void setFirstTimeRun();

private:
    static inline bool urlComputed_ = false;
};

}  // namespace ml
