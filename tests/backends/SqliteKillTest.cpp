// A writer killed with SIGKILL at a random moment loses no write that had returned,
// and leaves a file that opens clean.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "backends/StoreFiles.h"
#include "backends/sqlite/SqliteStore.h"

namespace ml {
namespace {

// The child: numbered writes, each reported on the pipe once setInt has returned.
[[noreturn]] void writeUntilKilled(const std::string& path, int reportFd) {
    SqliteStore store(path);
    for (std::int32_t n = 0;; ++n) {
        store.setInt("W_" + std::to_string(n), n);
        store.setString("LAST", std::to_string(n));  // one key rewritten over and over, too
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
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

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(tmp.file(), fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";

        std::int32_t last = -1, n = 0;
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            ASSERT_EQ(n, last + 1);
            last = n;
        }
        close(fds[0]);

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
    }
}

}  // namespace
}  // namespace ml
