#pragma once
// The shared state of a running game: the journey being driven, its outcome
// flags, the eight junction turn flags and the message texts, plus accessors
// over a few saved keys. Class-wide members only; never saved, never reset by a
// scene change — each Part resets the journey-scoped values at its own moment.
#include <string>

namespace ml {

class GameManager {
public:
    GameManager() = delete;

    // Members in the order of their initialisation.
    static inline bool isGameOver = false;
    static inline bool isGamePause = false;
    static inline bool isTrainStop = false;
    static inline bool isGameCompleted = false;
    static inline bool isFirstRightTurn = false;
    static inline bool isSecondRightTurn = false;
    static inline bool isThridRightTurn = false;
    static inline bool isFourthRightTurn = false;
    static inline bool isFirstLeftTurn = false;
    static inline bool isSecondLeftTurn = false;
    static inline bool isThirdLeftTurn = false;
    static inline bool isFourthLeftTurn = false;
    static inline int speed = 0;
    static inline int levelNo = 0;
    static inline int speedLimit = 50;
    static inline int speedLimit_Min = 0;
    static inline int totalStartion = 50;
    static inline int accuracy = 0;
    static inline int Lvl_XP = 0;
    static inline std::string fromStationName;
    static inline std::string toStationName;
    static inline std::string failReason;
    static inline std::string msgDisplay;
    static inline std::string totalTimeDisplay;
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
