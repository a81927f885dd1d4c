#pragma once
// Drives a level scene with the autopilot on the headless services and reports how
// the journey ended.
#include <string>

namespace ml::test {

struct DriveResult {
    bool completed = false;
    bool failed = false;
    std::string failure;   // the failure panel's text
    int accuracy = 0;
    int timer = 0;         // the journey's time limit
    int secondsLeft = 0;   // on the countdown when it ended
    double simulated = 0;  // game seconds driven
    std::string lastStatus;
};

// country 1 India, 2 Pakistan; the seeded first train of that country; the first-run
// tutorial shows when `tutorial` is true.
DriveResult driveScene(const std::string& scene, int country, bool tutorial = false, double limitSeconds = 1500);

}  // namespace ml::test
