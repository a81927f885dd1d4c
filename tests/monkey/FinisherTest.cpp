#include <gtest/gtest.h>

#include <filesystem>

#include "app/monkey/MonkeySession.h"

namespace ml {
namespace {

// Sessions where the autopilot drives and the hand only fidgets: journeys reach their end,
// completed ones among them, and every rule holds.
TEST(Finisher, TheAutopilotDrivesJourneysToTheirEndWhileTheHandFidgets) {
    auto dir = std::filesystem::temp_directory_path() / "mainline-finisher-test";
    std::filesystem::create_directories(dir);
    MonkeySession::Options o;
    o.workDir = dir.string();
    o.finishers = 1;
    o.shrinkTries = 0;
    int completed = 0;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        MonkeySession::Report r = MonkeySession::play(seed, o);
        EXPECT_FALSE(r.failed) << r.summary << "\n" << r.script;
        EXPECT_EQ(r.runs, 1);
        completed += r.seen["completed"];
    }
    EXPECT_GE(completed, 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ml
