#include <gtest/gtest.h>

#include "AutopilotDrive.h"

namespace ml::test {

TEST(Autopilot, DrivesTheTestLevel) {
    DriveResult r = driveScene("TestLevel", 1);
    EXPECT_TRUE(r.completed) << r.failure << " / " << r.lastStatus;
    EXPECT_GE(r.accuracy, 80);
    std::printf("TestLevel: accuracy %d, %d of %d s left, %.1f s driven\n", r.accuracy, r.secondsLeft, r.timer, r.simulated);
}

}  // namespace ml::test

namespace ml::test {

// Every journey, in both countries, with the first train of each (the slowest): the
// autopilot finishes in time with accuracy of at least 80.
TEST(Autopilot, CompletesEveryJourneyInTime) {
    for (int country : {1, 2})
        for (int n = 0; n <= 11; ++n) {
            DriveResult r = driveScene("Level" + std::to_string(n), country, n == 0);
            std::printf("Level%d country %d: %s%s accuracy %d, %d of %d s left (%.0f%%), %.1f s driven\n", n, country,
                        r.completed ? "completed" : "NOT completed ", r.failure.c_str(), r.accuracy, r.secondsLeft,
                        r.timer, r.timer ? 100.0 * r.secondsLeft / r.timer : 0.0, r.simulated);
            EXPECT_TRUE(r.completed) << "Level" << n << " country " << country << ": " << r.failure << " / " << r.lastStatus;
            EXPECT_GE(r.accuracy, 80) << "Level" << n << " country " << country;
            // A good run keeps a fifth to two fifths of the time limit in hand.
            EXPECT_GE(r.secondsLeft, r.timer / 5) << "Level" << n << " country " << country;
            EXPECT_LE(r.secondsLeft, r.timer * 2 / 5) << "Level" << n << " country " << country;
        }
}

}  // namespace ml::test
