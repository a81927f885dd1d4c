#pragma once
// Driving a level headless with the careful autopilot, as `levels check` does to show
// that a player who obeys every rule can finish the journey (and that a turn not taken
// ends on its siding).
#include <string>
#include <vector>

#include "world/Autopilot.h"
#include "world/levels/LevelFile.h"

namespace ml {

struct LevelDrive {
    bool completed = false;
    bool failed = false;
    std::string failure;  // the failure panel's text ("Game Over", "Time Over", …)
    int accuracy = 0;
    int timer = 0;       // the journey's time limit, seconds
    int timeUsed = 0;    // of it, on the countdown
    double driven = 0;   // game seconds driven
    float along = 0;     // metres along the route where the train ended
    std::string line;    // the line it ended on ("main", "junction2", …)
    std::string marker;  // the marker nearest to it then
    float markerDistance = 0;
    std::string status;  // what the autopilot was doing
    Autopilot::Counts counts;
    int difficulty = 1;
    std::vector<float> stops;  // each station stop: metres the front stood past the mark (- short)

    // "completed in 212 of 300 s, accuracy 100" or where and how it failed.
    std::string describe() const;
};

// Drives `level` with the first train of India (the slowest). `skipTurn` leaves that turn
// of the route (0: the first) untaken; `levelNo` is the journey number the scene plays as;
// `difficulty` the one chosen in the settings (state/Difficulty.h).
LevelDrive driveLevel(const LevelDef& level, int skipTurn = -1, int levelNo = 0, int difficulty = 1);

}  // namespace ml
