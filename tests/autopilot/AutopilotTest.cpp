#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AutopilotDrive.h"

namespace ml::test {

TEST(Autopilot, DrivesTheTestLevel) {
    DriveResult r = driveScene("TestLevel", 1);
    EXPECT_TRUE(r.completed) << r.failure << " / " << r.lastStatus;
    EXPECT_GE(r.accuracy, 80);
    std::printf("TestLevel: accuracy %d, %d of %d s left, %.1f s driven\n", r.accuracy, r.secondsLeft, r.timer,
                r.simulated);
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
    std::printf(
        "Level%d country %d: %s%s accuracy %d, %d of %d s left (%.0f%%), %.1f s driven; %d taps, %d throttle "
        "moves, %d brakings\n",
        n, country, r.completed ? "completed" : "NOT completed ", r.failure.c_str(), r.accuracy, r.secondsLeft, r.timer,
        r.timer ? 100.0 * r.secondsLeft / r.timer : 0.0, r.simulated, r.turnTaps, r.throttleMoves, r.brakePresses);
    EXPECT_TRUE(r.completed) << r.failure << " / " << r.lastStatus;
    EXPECT_GE(r.accuracy, 80);
    // A good run keeps a fifth to two fifths of the time limit in hand.
    EXPECT_GE(r.secondsLeft, r.timer / 5);
    EXPECT_LE(r.secondsLeft, r.timer * 2 / 5);
    // Every goods train, boat, aircraft and opponent of the journey sets off along its path.
    for (auto& m : r.movers) {
        std::printf("  %s: %.0f m, waypoint %d\n", m.name.c_str(), m.travelled, m.waypoint);
        EXPECT_GE(m.starts, 1) << m.name;
        EXPECT_GE(m.waypoint, 2) << m.name << " travelled " << m.travelled << " m";
        EXPECT_GT(m.travelled, 50) << m.name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryJourney, AutopilotJourney,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Range(0, 12)), [](const auto& info) {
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
        auto profile = std::filesystem::temp_directory_path() /
                       ("autopilot-" + std::string(country) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(profile);
        std::string cmd = program + " --headless --level 0 --autopilot --country " + country + " --profile " +
                          profile.string() + " > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << " gave " << status;
        std::filesystem::remove_all(profile);
    }
}

}  // namespace ml::test

namespace ml::test {

// The event log reports the computer-driven movers as they set off and come to rest: in
// journey 3 the boat sails its river once the train passes its start marker, then the
// goods train leaves.
TEST(Autopilot, TheEventLogReportsMoversStartingAndStopping) {
    std::string program = MAINLINE_BINARY_DIR "/app/mainline";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "build the target mainline first";
    auto profile = std::filesystem::temp_directory_path() / ("movers-" + std::to_string(::getpid()));
    std::filesystem::remove_all(profile);
    std::string cmd = program + " --headless --level 2 --autopilot --events --profile " + profile.string();
    std::vector<std::string> movers;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (fgets(buf, sizeof buf, p))
            if (std::string(buf).find("\"event\":\"mover\"") != std::string::npos) movers.emplace_back(buf);
        pclose(p);
    }
    std::filesystem::remove_all(profile);
    auto at = [&](const std::string& name, const std::string& action) {
        std::string key = "\"name\":\"" + name + "\",\"action\":\"" + action + "\",\"pos\":[";
        for (std::size_t i = 0; i < movers.size(); ++i)
            if (movers[i].find(key) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    std::string all;
    for (auto& m : movers) all += m;
    EXPECT_GE(at("Boat", "start"), 0) << all;
    EXPECT_GT(at("Boat", "stop"), at("Boat", "start")) << all;
    EXPECT_GT(at("AITrain", "start"), at("Boat", "stop")) << all;
}

}  // namespace ml::test
