// A writer killed with SIGKILL at a random moment loses no write that had returned,
// and leaves a file that opens clean, also when the runtime folder is emptied before the
// restart (as a logout or a reboot does).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "backends/StoreFiles.h"
#include "backends/sqlite/SqliteStore.h"
#include "support/ForkedChild.h"

namespace ml {
namespace {

// The child: numbered writes, each reported once setInt has returned.
[[noreturn]] void writeUntilKilled(const std::string& path, const test::ForkedChild::Report& report) {
    SqliteStore store(path);
    for (std::int32_t n = 0;; ++n) {
        store.setInt("W_" + std::to_string(n), n);
        store.setString("LAST", std::to_string(n));  // one key rewritten over and over, too
        report(n);
    }
}

TEST(SqliteStoreKill, EveryReturnedWriteSurvivesSigkill) {
    std::mt19937 rng(20261221);
    std::uniform_int_distribution<int> delayMs(5, 400);
    for (int round = 0; round < 6; ++round) {
        const int delay = delayMs(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay) + " ms");
        test::ScratchDir tmp;
        // Start from a file that already holds progress, as a real profile would.
        { SqliteStore(tmp.file()).setInt("TOTAL_XP", 1500); }

        // What a logout or reboot empties (tmpfs) must hold nothing the saves need.
        test::ScratchDir runtimeDir;
        test::ForkedChild child([&](const auto& report) {
            setenv("XDG_RUNTIME_DIR", runtimeDir.dir.c_str(), 1);
            writeUntilKilled(tmp.file(), report);
        });
        ASSERT_TRUE(child.started());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const int status = child.killAndWait(SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";

        std::int32_t last = -1;
        for (std::int32_t n : child.reports()) {
            ASSERT_EQ(n, last + 1);
            last = n;
        }

        for (const auto& entry : std::filesystem::directory_iterator(runtimeDir.dir))
            std::filesystem::remove_all(entry.path());
        // Read the file as the killed process left it, before our store checkpoints it.
        EXPECT_EQ(test::sqlOn(tmp.file(), "PRAGMA integrity_check"), "ok");
        std::vector<std::string> log;
        SqliteStore reopened(tmp.file(), [&](const std::string& l) { log.push_back(l); });
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(reopened.getInt("TOTAL_XP"), 1500);
        for (std::int32_t i = 0; i <= last; ++i) ASSERT_EQ(reopened.getInt("W_" + std::to_string(i), -1), i);
        // At most the write in flight when the kill came may be there beyond the last report.
        EXPECT_FALSE(reopened.has("W_" + std::to_string(last + 2)));
        const std::int32_t lastStored = std::stoi(reopened.getString("LAST", "-1"));
        EXPECT_GE(lastStored, last);
        EXPECT_LE(lastStored, last + 1);
        if (delay > 50) {
            EXPECT_GT(last, 0) << "the writer never got going";
        }
        // What the next game writes after the kill stays, reached by another spelling of the
        // path too: nothing of the killed run comes back over it.
        const std::string link = tmp.file("link.db");
        std::filesystem::create_symlink(tmp.file(), link);
        { SqliteStore(link).setInt("TOTAL_XP", 4242); }
        EXPECT_EQ(SqliteStore(tmp.file()).getInt("TOTAL_XP"), 4242);
    }
}

}  // namespace
}  // namespace ml
