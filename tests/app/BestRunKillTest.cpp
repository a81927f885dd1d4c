// A game killed while it saves a new best run leaves the old best or the new one, whole,
// and always the one that goes with the rest of its completion's writes.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "backends/StoreFiles.h"
#include "backends/sqlite/SqliteStore.h"
#include "journey/BestRun.h"
#include "support/ForkedChild.h"

namespace ml {
namespace {

constexpr std::uint32_t kSlowest = 10'000'000;

// Completion n: a run faster than the one before (so always the new best), some
// kilobytes of speed steps, and the XP of that completion in the same batch.
RunRecord completion(std::int32_t n) {
    RunRecord r;
    r.level = 0;
    r.completed = true;
    r.endMs = kSlowest - static_cast<std::uint32_t>(n);
    int s = 0;
    for (std::uint32_t t = 0; t < 400000 + static_cast<std::uint32_t>(n % 97) * 1000; t += 250)
        r.speeds.push_back({t, s = (t / 250) % 160 < 80 ? s + 1 : s - 1});
    return r;
}

[[noreturn]] void completeUntilKilled(const std::string& path, const test::ForkedChild::Report& report) {
    SqliteStore store(path);
    for (std::int32_t n = 1;; ++n) {
        {
            SettingsStore::Batch batch(store);
            store.setInt("TOTAL_XP", n);
            if (!BestRun::offer(store, completion(n))) _exit(4);
        }
        report(n);
    }
}

TEST(BestRunKill, AKillDuringTheSaveLeavesTheOldBestOrTheNewWhole) {
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayMs(20, 300);
    for (int round = 0; round < 5; ++round) {
        const int delay = delayMs(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay) + " ms");
        test::ScratchDir tmp;
        {
            SqliteStore first(tmp.file());
            SettingsStore::Batch batch(first);
            first.setInt("TOTAL_XP", 0);
            ASSERT_TRUE(BestRun::offer(first, completion(0)));
        }
        test::ForkedChild child([&](const auto& report) { completeUntilKilled(tmp.file(), report); });
        ASSERT_TRUE(child.started());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const int status = child.killAndWait(SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        std::int32_t last = 0;
        for (std::int32_t n : child.reports()) last = n;

        if (delay > 100) {
            EXPECT_GT(last, 0) << "the writer never got going";
        }
        SqliteStore reopened(tmp.file());
        const std::int32_t xp = reopened.getInt("TOTAL_XP", -1);
        EXPECT_GE(xp, last);
        EXPECT_LE(xp, last + 1);
        std::string error;
        auto best = RunRecord::fromText(reopened.getString("BEST_RUN_0"), error);
        ASSERT_TRUE(best) << "the stored best run is not whole: " << error;
        EXPECT_EQ(*best, completion(xp)) << "the best run is the one of the completion that landed";
    }
}

}  // namespace
}  // namespace ml
