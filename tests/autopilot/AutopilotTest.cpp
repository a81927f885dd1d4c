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
