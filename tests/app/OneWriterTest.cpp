// One game at a time on a profile, and every way out saves what the game holds.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>

#include "app/ExitSignals.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "backends/StoreFiles.h"
#include "state/GameManager.h"
#include "support/ForkedChild.h"
#include "app/ToolRun.h"

namespace ml {
namespace {

using test::tool;
using test::setting;

// Returns options without running anything, so a test can give them to a GameSession it steps
// itself or to runHeadless. The fixed clock and seed make each drive repeat the last.
RunOptions journey(const std::string& profile) {
    RunOptions o;
    o.headless = true;
    o.profile = profile;
    o.level = 0;
    o.country = "india";
    o.autopilot = true;
    o.now = "2026-12-21T09:30:00";
    o.seed = 7;
    return o;
}

// Two games on one profile would each add their XP to their own copy and keep one.
TEST(OneWriter, ASecondGameOnTheProfileSaysSoAndExitsTwo) {
    test::ScratchDir tmp;
    const std::string profile = tmp.file("profile");
    ASSERT_EQ(tool({"settings", "set", "First_Time_Tutorial", "int", "100", "--profile", profile}), 0);
    GameManager::resetToInitialValues();
    std::ostringstream out, err;
    // The session lives to the end of the test and holds the profile throughout. The second game
    // runs in this same process, so a lock that merely told processes apart would let it in.
    GameSession first(journey(profile), out, err);
    ASSERT_TRUE(first.ready()) << err.str();
    ASSERT_TRUE(first.start());

    std::ostringstream out2, err2;
    EXPECT_EQ(runHeadless(journey(profile), out2, err2), kExitBadArguments);
    EXPECT_EQ(err2.str(), "mainline: the profile '" + profile +
                              "' is in use in another window; play there, or close that game first\n");

    std::string said;
    EXPECT_EQ(tool({"settings", "set", "TOTAL_XP", "int", "999999", "--profile", profile}, nullptr, &said),
              kExitBadArguments);
    EXPECT_EQ(said, "settings set: the profile '" + profile + "' is in use by a running game; close the game first\n");
    EXPECT_EQ(tool({"settings", "get", "First_Time_Tutorial", "--profile", profile}), 0) << "reading stays allowed";
    // The exit code alone would not show whether the value was stored before the refusal, so it is
    // read back.
    EXPECT_NE(setting(profile, "TOTAL_XP"), "999999");
}

TEST(OneWriter, TheProfileIsFreeAgainOnceTheGameEnds) {
    test::ScratchDir tmp;
    const std::string profile = tmp.file("profile");
    {
        std::ostringstream out, err;
        // The session is built but not started, and the inner block destroys it before the tool
        // writes. This is the kind of write that is refused while a game holds the profile.
        GameSession first(journey(profile), out, err);
        ASSERT_TRUE(first.ready());
    }
    EXPECT_EQ(tool({"settings", "set", "TOTAL_XP", "int", "700", "--profile", profile}), 0);
    EXPECT_EQ(setting(profile, "TOTAL_XP"), "700");
}

// Reading a profile that is not there makes nothing.
TEST(OneWriter, ListingAMissingProfileCreatesNothing) {
    test::ScratchDir tmp;
    // Two levels are missing, and the check below looks for the upper one, so a parent folder made
    // along the way is noticed too.
    const std::string profile = tmp.file("missing/profile");
    std::string out, err;
    // An empty list is a valid answer and gives 0, while asking for one named value that is not
    // there is an error.
    EXPECT_EQ(tool({"settings", "list", "--profile", profile}, &out, &err), 0);
    EXPECT_EQ(out + err, "");
    EXPECT_EQ(tool({"settings", "get", "TOTAL_XP", "--profile", profile}), kExitBadArguments);
    EXPECT_FALSE(std::filesystem::exists(tmp.file("missing")));
    EXPECT_EQ(tool({"settings", "list", "--profile", profile, "--profile", profile}, &out, &err), kExitBadArguments);
    EXPECT_EQ(err, "mainline: --profile is given twice; name one\n");
}

// A logout (SIGHUP), `kill` (SIGTERM) or Ctrl-C (SIGINT) arriving as the journey ends: the
// game quits as if the window were closed, with the completion saved and the time of leaving
// stamped, and exits with the code the shell gives that signal.
TEST(OneWriter, ASignalAsTheJourneyEndsQuitsCleanlyWithTheCompletionSaved) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        test::ScratchDir tmp;
        const std::string profile = tmp.file("profile");
        ASSERT_EQ(tool({"settings", "set", "First_Time_Tutorial", "int", "100", "--profile", profile}), 0);
        // The drive runs in a child because it installs signal handling and ends by exit code; a
        // signal that was not caught would end the child and leave the test program to report it.
        test::ForkedChild child([&](const auto&) {
            ExitSignals::install();
            GameManager::resetToInitialValues();
            std::ostringstream out, err;
            int code = 1;
            {
                GameSession session(journey(profile), out, err);
                session.onEvent = [sig](const std::string& line) {
                    // raise delivers the signal within the event callback itself, which pins it to
                    // the moment of completion on each run rather than to a timer.
                    if (line.find("\"event\":\"completed\"") != std::string::npos) raise(sig);
                };
                // 90 differs from the expected 129, 130 and 143, so a session that failed to start
                // cannot pass for a clean quit.
                if (!session.ready() || !session.start()) _exit(90);
                const double dt = 1.0 / 60;
                for (std::uint64_t f = 0;; ++f) {
                    // Times come from the frame number rather than a running sum, so rounding
                    // errors do not build up: frame 60 begins at 1 second. The end passed to
                    // afterFrame equals the start of the next frame.
                    session.beforeFrame(static_cast<double>(f) * dt);
                    session.runtime().frame(dt);
                    if (!session.afterFrame(static_cast<double>(f + 1) * dt)) break;
                }
                // The code is read while the session exists, and the block then closes to run its
                // destructor before _exit, which would skip it.
                code = session.exitCode();
            }
            _exit(code);
        });
        ASSERT_TRUE(child.started());
        const int status = child.wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, without saving";
        // SIGHUP is 1, SIGINT 2 and SIGTERM 15, giving 129, 130 and 143.
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        EXPECT_EQ(setting(profile, "1_Lvl_Completed"), "1");
        EXPECT_EQ(setting(profile, "TOTAL_XP"), "1500");
        EXPECT_NE(setting(profile, "EXIT_TIME"), "") << "the game heard that it quits";
    }
}

}  // namespace
}  // namespace ml
