#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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
// autopilot finishes in time with accuracy of at least 80. One test per journey, so that
// they run side by side.
class AutopilotJourney : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(AutopilotJourney, CompletesInTime) {
    auto [country, n] = GetParam();
    DriveResult r = driveScene("Level" + std::to_string(n), country, n == 0);
    std::printf("Level%d country %d: %s%s accuracy %d, %d of %d s left (%.0f%%), %.1f s driven\n", n, country,
                r.completed ? "completed" : "NOT completed ", r.failure.c_str(), r.accuracy, r.secondsLeft, r.timer,
                r.timer ? 100.0 * r.secondsLeft / r.timer : 0.0, r.simulated);
    EXPECT_TRUE(r.completed) << r.failure << " / " << r.lastStatus;
    EXPECT_GE(r.accuracy, 80);
    // A good run keeps a fifth to two fifths of the time limit in hand.
    EXPECT_GE(r.secondsLeft, r.timer / 5);
    EXPECT_LE(r.secondsLeft, r.timer * 2 / 5);
}

INSTANTIATE_TEST_SUITE_P(EveryJourney, AutopilotJourney, ::testing::Combine(::testing::Values(1, 2), ::testing::Range(0, 12)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 1 ? "India" : "Pakistan") + "_Level" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace ml::test

namespace ml::test {

// The program itself: `mainline --headless --level N --autopilot` on a fresh profile
// (first run: seeding, the loading scene and the tutorial) exits 0 for a completion.
// Skipped when the program has not been built.
TEST(Autopilot, TheProgramDrivesAJourneyFromTheCommandLine) {
    std::string program = MAINLINE_BINARY_DIR "/app/mainline";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "build the target mainline first";
    for (const char* country : {"india", "pakistan"}) {
        auto profile = std::filesystem::temp_directory_path() / ("autopilot-" + std::string(country) + "-" +
                                                                 std::to_string(::getpid()));
        std::filesystem::remove_all(profile);
        std::string cmd = program + " --headless --level 0 --autopilot --country " + country + " --profile " +
                          profile.string() + " > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << " gave " << status;
        std::filesystem::remove_all(profile);
    }
}

}  // namespace ml::test
