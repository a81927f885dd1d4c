// Writes the store returned from before their commit: kept in the pending log, they outlive
// a kill of the process and come back at the next start, whole or not at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <limits>
#include <mutex>

#include "backends/StoreFiles.h"
#include "backends/sqlite/PendingLog.h"
#include "backends/sqlite/SqliteStore.h"

namespace ml {
namespace {

using test::ScratchDir;

// Writes two records, tears a third by hand, then checks that recovery returns the two whole ones
// and that the log can still be extended and emptied.
TEST(PendingLog, RecordsComeBackWholeAndATornTailIsCutOff) {
    ScratchDir tmp;
    const std::string db = tmp.file();
    // Awkward bytes on purpose: a zero byte inside a value, a byte that is not valid UTF-8, an
    // empty key and an empty value. The explicit length 4 is needed because a plain C string would
    // end at the zero.
    const PendingLog::Record first = {{"TOTAL_XP", StoredValue::ofInt(-7)},
                                      {"EXIT_TIME", StoredValue::ofString(std::string("a\0b\xff", 4))},
                                      {"", StoredValue::ofString("")}};
    // Values that a trip through text or an ordinary comparison could lose: NaN and the sign of
    // negative zero.
    const PendingLog::Record second = {{"F", StoredValue::ofFloat(std::numeric_limits<float>::quiet_NaN())},
                                       {"G", StoredValue::ofFloat(-0.0f)}};
    std::string logPath;
    std::size_t firstEnd = 0;
    {
        // The scope ends before the file is touched by hand, so that the log is closed and can be
        // opened again below.
        PendingLog log(db, tmp.dir.string());
        ASSERT_TRUE(log.ok());
        EXPECT_FALSE(PendingLog(db, tmp.dir.string()).ok()) << "one store per profile holds the log";
        EXPECT_FALSE(log.holdsRecords());
        ASSERT_TRUE(log.append(first));
        // The size after the first record is the offset at which the second one begins.
        firstEnd = std::filesystem::file_size(log.path());
        ASSERT_TRUE(log.append(second));
        EXPECT_TRUE(log.holdsRecords());
        logPath = log.path();
    }
    // A kill in the middle of writing another record leaves its first half.
    const std::string whole = test::readBytes(logPath);
    // Adds the first half of the second record's bytes again. With 100 bytes in all and the first
    // record ending at 60, bytes 60 to 79 would be written once more at the end.
    test::writeBytes(logPath, whole + whole.substr(firstEnd, (whole.size() - firstEnd) / 2));

    PendingLog log(db, tmp.dir.string());
    ASSERT_TRUE(log.ok());
    auto records = log.recover();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], first);
    ASSERT_EQ(records[1].size(), 2u);
    // NaN is not equal to itself and -0.0f equals 0.0f, so this record cannot be compared with ==
    // as the first one was.
    EXPECT_TRUE(std::isnan(records[1][0].second.f));
    EXPECT_TRUE(std::signbit(records[1][1].second.f));
    // What follows the cut goes after the whole records, where the next start finds it.
    ASSERT_TRUE(log.append({{"LAST", StoredValue::ofInt(1)}}));
    // Recovering and appending do not give up the hold on the log; a second opener is still
    // refused.
    EXPECT_EQ(PendingLog(db, tmp.dir.string()).ok(), false);
    records = log.recover();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2][0].first, "LAST");
    ASSERT_TRUE(log.clear());
    EXPECT_TRUE(log.recover().empty());
}

// Replayed over the file it was written for; dropped where that file is gone.
TEST(PendingLog, StartReplaysTheLogOnlyOverItsOwnFile) {
    // Both rounds leave the same two records behind; only the presence of the database differs.
    for (bool fileStays : {true, false}) {
        SCOPED_TRACE(fileStays ? "file stays" : "file removed");
        ScratchDir tmp;
        const std::string db = tmp.file();
        { SqliteStore(db, {}, tmp.dir.string()).setInt("TOTAL_XP", 100); }
        {
            // Writes the records directly, as a process would leave them if it died before
            // committing. The log must be closed again before the store opens, since only one
            // holder is allowed.
            PendingLog log(db, tmp.dir.string());
            ASSERT_TRUE(
                log.append({{"TOTAL_XP", StoredValue::ofInt(200)}, {"1_Lvl_Completed", StoredValue::ofInt(1)}}));
            // Records are replayed in order, so 300 must win over the 200 before it, while the
            // level key from the first record stays.
            ASSERT_TRUE(log.append({{"TOTAL_XP", StoredValue::ofInt(300)}}));
        }
        if (!fileStays) std::filesystem::remove(db);
        std::vector<std::string> lines;
        {
            SqliteStore s(
                db, [&](const std::string& l) { lines.push_back(l); }, tmp.dir.string());
            // The streamed text is evaluated only when the expectation fails, and then the list
            // has a first line.
            EXPECT_TRUE(lines.empty()) << lines.front();
            EXPECT_EQ(s.getInt("TOTAL_XP"), fileStays ? 300 : 0);
            EXPECT_EQ(s.getInt("1_Lvl_Completed"), fileStays ? 1 : 0);
        }
        // Asks the database file itself once the store is closed, so a value that had only been in
        // memory would not pass. A missing row reads as an empty string.
        EXPECT_EQ(test::sqlOn(db, "SELECT value FROM settings WHERE key = 'TOTAL_XP'"), fileStays ? "300" : "");
        PendingLog after(db, tmp.dir.string());
        EXPECT_TRUE(after.recover().empty()) << "replayed or dropped, the log is emptied";
    }
}

// SQLite's writes of this process block until released: a disk that does not answer.
class StalledDisk {
public:
    // Swaps the write call in SQLite's default VFS. The real function is saved first because the
    // replacement needs it to finish a write.
    StalledDisk() {
        vfs_ = sqlite3_vfs_find(nullptr);
        original() = vfs_->xGetSystemCall(vfs_, "pwrite64");
        vfs_->xSetSystemCall(vfs_, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&stalled));
    }
    ~StalledDisk() {
        // Waiting writers are let go before the real call is put back; they reach it through
        // original(), not through the VFS.
        release();
        vfs_->xSetSystemCall(vfs_, "pwrite64", original());
    }
    static void release() {
        std::lock_guard<std::mutex> lock(mutex());
        // Set under the mutex so that a writer about to wait cannot miss the wake-up. The flag is
        // not set back, so a later instance in the same process would not stall.
        released() = true;
        cv().notify_all();
    }

private:
    // Must keep the signature of pwrite64, since SQLite calls it through a function pointer. The
    // lock is dropped before the real write, so writers do not hold each other up.
    static ssize_t stalled(int fd, const void* buf, size_t n, off_t at) {
        {
            std::unique_lock<std::mutex> lock(mutex());
            cv().wait(lock, [] { return released(); });
        }
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(original())(fd, buf, n, at);
    }
    // Function-local statics hold the shared state because stalled() is called without an object.
    static sqlite3_syscall_ptr& original() {
        static sqlite3_syscall_ptr p = nullptr;
        return p;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::condition_variable& cv() {
        static std::condition_variable c;
        return c;
    }
    static bool& released() {
        static bool r = false;
        return r;
    }
    sqlite3_vfs* vfs_ = nullptr;
};

// While the disk does not answer, writes and batches still return, and a SIGKILL then
// loses none of them.
TEST(PendingLog, WritesReturnedWhileTheDiskStallsSurviveSigkill) {
    ScratchDir tmp;
    const std::string db = tmp.file();
    { SqliteStore(db, {}, tmp.dir.string()).setInt("TOTAL_XP", 100); }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The store under test lives in a child that can be killed, and the stalled write call stays
    // in that process; the parent's SQLite keeps working for the reopening below.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        SqliteStore store(db, {}, tmp.dir.string());
        // Installed after the store has opened, so that a write made while opening would not
        // block.
        StalledDisk stall;
        store.setInt("TOTAL_XP", 1500);
        {
            SettingsStore::Batch completion(store);
            store.setInt("1_Lvl_Completed", 1);
            store.setInt("TOTAL_XP", 1750);
            store.setInt("UnlockedLevel", 2);
        }
        store.setString("EXIT_TIME", "12/21/2026 09:30:00");
        // Reported over the pipe because a failed expectation in the child would not reach the
        // parent's test result.
        const char done = store.writesLogged() == 3 ? 'y' : 'n';
        if (write(fds[1], &done, 1) != 1) _exit(3);
        // Stays alive until killed. Returning would run the destructors, which release the disk,
        // and the test would no longer show what a kill leaves behind.
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early shows as end of
    // file, which leaves done at 0.
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    // A store that waits for the disk fails the test after 20 seconds instead of hanging it.
    const bool answered = ::poll(&p, 1, 20000) == 1;
    char done = 0;
    if (answered && read(fds[0], &done, 1) != 1) done = 0;
    close(fds[0]);
    // Killed and reaped before the first assertion, so that a failure leaves no child behind.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(answered) << "the writes waited for the stalled disk";
    EXPECT_EQ(done, 'y') << "every write after the first went to the log";

    std::vector<std::string> lines;
    SqliteStore reopened(
        db, [&](const std::string& l) { lines.push_back(l); }, tmp.dir.string());
    EXPECT_TRUE(lines.empty()) << lines.front();
    // The batch came after the single write of 1500, so its 1750 must be the value that survives.
    EXPECT_EQ(reopened.getInt("TOTAL_XP"), 1750);
    EXPECT_EQ(reopened.getInt("1_Lvl_Completed"), 1);
    EXPECT_EQ(reopened.getInt("UnlockedLevel"), 2);
    EXPECT_EQ(reopened.getString("EXIT_TIME"), "12/21/2026 09:30:00");
    EXPECT_TRUE(reopened.durable());
}

}  // namespace
}  // namespace ml
