#pragma once
// What one drive owns of the shared game state: its outcome flags, the eight turn
// flags, the train's speed, its judging figures and its message texts, each at the
// value a journey starts from (and a fresh process holds). GameManager keeps one of
// these and names its members; GameManager::startJourney() puts it back to these values.
// The journey chosen (levelNo, its catalogue texts), the last board's speedLimit and
// gameURL are not a drive's and stay in GameManager.
#include <string>

namespace ml {

struct JourneyState {
    bool isGameOver = false;
    bool isGamePause = false;
    bool isTrainStop = false;
    bool isGameCompleted = false;
    bool isFirstRightTurn = false;
    bool isSecondRightTurn = false;
    bool isThridRightTurn = false;
    bool isFourthRightTurn = false;
    bool isFirstLeftTurn = false;
    bool isSecondLeftTurn = false;
    bool isThirdLeftTurn = false;
    bool isFourthLeftTurn = false;
    int speed = 0;
    int speedLimit_Min = 0;
    // 0 until a level scene starts: its controller judges the drive from 100.
    int accuracy = 0;
    int Lvl_XP = 0;
    std::string failReason;
    std::string msgDisplay;

    bool operator==(const JourneyState&) const = default;
};

}  // namespace ml
