#pragma once
// Drives a level scene with the autopilot on the headless services and reports how
// the journey ended.
#include <string>
#include <vector>

namespace ml::test {

struct DriveResult {
    bool completed = false;
    bool failed = false;
    std::string failure;  // the failure panel's text
    int accuracy = 0;
    int timer = 0;         // the journey's time limit
    int secondsLeft = 0;   // on the countdown when it ended
    double simulated = 0;  // game seconds driven
    std::string lastStatus;
    struct Mover {
        std::string name;
        float travelled = 0;  // metres
        int waypoint = 0;     // the waypoint it was heading for at the end
        int starts = 0;
    };
    std::vector<Mover> movers;  // the computer-driven movers of the scene
    int turnTaps = 0, throttleMoves = 0, brakePresses = 0;
};

// country 1 India, 2 Pakistan; the seeded first train of that country; the first-run
// tutorial shows when `tutorial` is true.
DriveResult driveScene(const std::string& scene, int country, bool tutorial = false, double limitSeconds = 1500);

}  // namespace ml::test
