// A save that fails after start-up is told at once: its line on stderr and as a `log`
// event, and once per cause to the player through the device; `settings set` that saved
// nothing fails in one line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "app/GameSession.h"
#include "app/Tools.h"
#include "backends/StoreFaults.h"
#include "backends/StoreFiles.h"
#include "backends/null/HeadlessDevice.h"

namespace ml {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SaveFailure, AFailedSaveDuringPlayIsToldAtOnceAndOncePerCause) {
    test::ScratchDir tmp;
    RunOptions o;
    o.headless = true;
    o.events = true;
    o.profile = tmp.file("profile");
    o.now = "2026-12-21T09:30:00";
    std::ostringstream out, err;
    GameSession session(o, out, err);
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(session.start());
    const double dt = 1.0 / 60;
    for (int f = 0; f < 30; ++f) session.runtime().frame(dt);
    EXPECT_EQ(err.str(), "") << "a clean profile says nothing";
    {
        test::InjectedEnospc diskFull;
        for (int i = 0; i < 5; ++i) {
            session.runtime().store().setInt("TOTAL_XP", 1000 + i);  // as the game writes its progress
            session.runtime().frame(dt);
        }
        // A write that did not wait for its commit learns of the failure a moment later: told
        // with the next frame once the store knows (the next write would wait for its outcome).
        for (int f = 0; f < 500 && err.str().empty(); ++f) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            session.runtime().frame(dt);
        }
        EXPECT_EQ(count(err.str(), "cannot write"), 1u) << err.str();
        EXPECT_NE(err.str().find("database or disk is full"), std::string::npos) << err.str();
        EXPECT_EQ(count(out.str(), "\"event\":\"log\",\"text\":\"saved progress: cannot write"), 1u) << out.str();
        EXPECT_EQ(count(out.str(), "\"call\":\"showNotice\""), 1u) << out.str();
        HeadlessDevice* device = dynamic_cast<HeadlessDevice*>(&session.runtime().device());
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->notices.size(), 1u);
        EXPECT_EQ(device->notices[0].rfind("Progress cannot be saved: the disk is full", 0), 0u) << device->notices[0];
    }
    session.runtime().store().setInt("TOTAL_XP", 2000);
    EXPECT_EQ(count(err.str(), "works again"), 1u) << err.str();
    HeadlessDevice* device = dynamic_cast<HeadlessDevice*>(&session.runtime().device());
    ASSERT_EQ(device->notices.size(), 2u) << "the player hears that saving works again";
    EXPECT_EQ(device->notices[1], "Progress is being saved again.");
}

// The disk still full as the game closes: the last try fails, and the player hears that this
// run's progress is lost; once the disk takes writes again before the end, nothing is said.
TEST(SaveFailure, ProgressStillUnsavedAtExitIsTold) {
    for (const bool mended : {false, true}) {
        SCOPED_TRACE(mended ? "mended before the end" : "still full at the end");
        test::ScratchDir tmp;
        RunOptions o;
        o.headless = true;
        o.profile = tmp.file("profile");
        o.now = "2026-12-21T09:30:00";
        std::ostringstream out, err;
        {
            auto diskFull = std::make_unique<test::InjectedEnospc>();
            {
                GameSession session(o, out, err);
                ASSERT_TRUE(session.ready());
                ASSERT_TRUE(session.start());
                for (int f = 0; f < 30; ++f) session.runtime().frame(1.0 / 60);
                session.runtime().store().setInt("TOTAL_XP", 4321);
                if (mended) diskFull.reset();
            }
        }
        const bool told =
            err.str().find("progress of this run could not be saved (the disk is full)") != std::string::npos;
        EXPECT_EQ(told, !mended) << err.str();
        if (mended) {
            std::ostringstream got, e;
            ASSERT_EQ(runTool({"settings", "get", "TOTAL_XP", "--profile", *o.profile}, got, e), 0);
            EXPECT_EQ(got.str(), "4321\n");
        }
    }
}

TEST(SaveFailure, SettingsSetThatSavedNothingFailsInOneLine) {
    test::ScratchDir tmp;
    const std::string dir = tmp.file("profile");
    std::ostringstream out, err;
    ASSERT_EQ(runTool({"settings", "set", "TOTAL_XP", "int", "500", "--profile", dir}, out, err), 0) << err.str();
    const std::string db = dir + "/progress.db";
    if (!test::setImmutable(db, true)) GTEST_SKIP() << "cannot set the immutable flag here";
    std::ostringstream out2, err2;
    const int code = runTool({"settings", "set", "TOTAL_XP", "int", "900", "--profile", dir}, out2, err2);
    test::setImmutable(db, false);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err2.str(), "settings set: nothing was saved: the save file or its folder is read-only\n");
    std::ostringstream out3, err3;
    EXPECT_EQ(runTool({"settings", "get", "TOTAL_XP", "--profile", dir}, out3, err3), 0);
    EXPECT_EQ(out3.str(), "500\n");
}

}  // namespace
}  // namespace ml
