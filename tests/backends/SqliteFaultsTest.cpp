// A store whose file stops taking writes after it opened: the game keeps playing
// from memory, says why once (for the log and for the player), keeps retrying,
// and once the file takes writes again everything reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "backends/StoreFaults.h"
#include "backends/StoreFiles.h"
#include "backends/sqlite/SqliteStore.h"

namespace ml {
namespace {

// One way of making writes fail. The test calls apply once the store is open and runs the function
// it returns to end the outage.
struct Fault {
    const char* name;
    const char* cause;  // the SaveProblem cause the player is told
    // Breaks writing in `dir` (the folder of the store's file) and returns how to mend it,
    // or nullptr when this machine cannot make the fault (then the case is skipped).
    std::function<std::function<void()>(const std::string& dir, std::unique_ptr<test::SmallDisk>& disk)> apply;
    // Asks for the profile folder to be a small mounted filesystem, which can be filled without
    // touching the real disk.
    bool needsSmallDisk;
};

// Each fault goes through the same steps: one good write, an outage with many writes, the mending,
// one more write, and a reopening that must find everything.
TEST(SqliteStoreFaults, FailedSavesAfterOpeningAreToldOnceAndRetried) {
    const Fault faults[] = {
        {"immutable file", "read-only",
         [](const std::string& dir, auto&) -> std::function<void()> {
             // In WAL mode SQLite puts new commits into the -wal file, so blocking the main file
             // alone could let writes through.
             const std::string db = dir + "/progress.db", wal = db + "-wal";
             // Only the main file decides whether the fault could be made; the result for the -wal
             // file is not looked at.
             if (!test::setImmutable(db, true)) return nullptr;
             test::setImmutable(wal, true);
             return [db, wal] {
                 test::setImmutable(wal, false);
                 test::setImmutable(db, false);
             };
         },
         false},
        {"full filesystem", "full",
         [](const std::string&, std::unique_ptr<test::SmallDisk>& disk) -> std::function<void()> {
             disk->fill();
             // Holds a reference to the caller's disk, so it must run while that disk still
             // exists.
             return [&disk] { disk->unfill(); };
         },
         true},
        {"ENOSPC injected into every write", "full",
         [](const std::string&, auto&) -> std::function<void()> {
             // Shared because std::function needs a callable it can copy. Once apply returns, the
             // mending function keeps the injection alive, and resetting the pointer ends it.
             auto injected = std::make_shared<test::InjectedEnospc>();
             return [injected]() mutable { injected.reset(); };
         },
         false},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        test::ScratchDir tmp;
        std::string dir = tmp.file("profile");
        std::unique_ptr<test::SmallDisk> disk;
        if (f.needsSmallDisk) {
            disk = std::make_unique<test::SmallDisk>(dir, "256k");
            if (!disk->mounted) {
                // Printed rather than skipped through gtest, which would leave the whole test and
                // drop the remaining faults.
                std::cout << "[  SKIP    ] " << f.name << ": cannot mount a tmpfs here (needs root)\n";
                continue;
            }
        } else {
            std::filesystem::create_directories(dir);
        }
        // Declared outside the store's scope because its callbacks write into these lists for as
        // long as it lives.
        std::vector<std::string> log;
        std::vector<SaveProblem> told;
        std::function<void()> mend;
        {
            SqliteStore store(dir + "/progress.db", [&](const std::string& l) { log.push_back(l); });
            store.setProblemListener([&](const SaveProblem& p) { told.push_back(p); });
            store.setInt("TOTAL_XP", 500);
            // The store must be working before the fault is applied, or this would test a failure
            // at opening instead.
            ASSERT_TRUE(store.durable());
            mend = f.apply(dir, disk);
            if (!mend) {
                std::cout << "[  SKIP    ] " << f.name << ": this machine cannot make the fault\n";
                continue;
            }
            // The last round writes 500 + 20 * 100 = 2500, the value expected both from memory and
            // after reopening.
            for (int i = 1; i <= 20; ++i) store.setInt("TOTAL_XP", 500 + i * 100);
            {
                // A batch during the outage has to be kept and saved later just like the single
                // writes.
                SettingsStore::Batch b(store);
                store.setInt("N_Lvl_Completed", 3);
                store.setInt("ALL_LVL_STAR", 9);
            }
            EXPECT_FALSE(store.durable());
            EXPECT_EQ(store.getInt("TOTAL_XP"), 2500) << "the game plays on from memory";
            // Twenty writes and a batch have failed by now, yet the listener has been called once.
            ASSERT_EQ(told.size(), 1u) << "one message for the player per cause, not per write";
            EXPECT_EQ(told[0].cause, f.cause);
            EXPECT_NE(told[0].message.find("Progress cannot be saved"), std::string::npos) << told[0].message;
            ASSERT_EQ(log.size(), 1u) << "one log line for the whole outage";
            EXPECT_NE(log[0].find("cannot write"), std::string::npos) << log[0];

            mend();
            store.setInt("FIRST_TIME_VALUES", 100);  // the next write takes every pending one along
            EXPECT_TRUE(store.durable());
            ASSERT_EQ(log.size(), 2u);
            EXPECT_NE(log[1].find("works again"), std::string::npos) << log[1];
            // The recovery goes to the log only; the player gets no second message.
            EXPECT_EQ(told.size(), 1u);
        }
        if (!mend) continue;
        // A new store has only the file to read from, so these values show that the writes of the
        // outage really arrived there.
        SqliteStore reopened(dir + "/progress.db");
        EXPECT_EQ(reopened.getInt("TOTAL_XP"), 2500);
        EXPECT_EQ(reopened.getInt("N_Lvl_Completed"), 3);
        EXPECT_EQ(reopened.getInt("ALL_LVL_STAR"), 9);
        EXPECT_EQ(reopened.getInt("FIRST_TIME_VALUES"), 100);
    }
}

// At opening, too, the player hears why nothing will be saved; the progress on file is
// shown and the file is left as it was. A store that opens clean tells nothing.
TEST(SqliteStoreFaults, FileThatCannotBeOpenedForWritingIsToldAtOnce) {
    struct AtOpening {
        const char* name;
        bool needsSmallDisk;
    };
    // An immutable file blocks the database alone, while the read-only mount blocks the whole
    // folder, including any file SQLite would create beside it.
    for (const AtOpening c : {AtOpening{"immutable file", false}, AtOpening{"read-only folder", true}}) {
        SCOPED_TRACE(c.name);
        test::ScratchDir tmp;
        const std::string dir = tmp.file("profile"), db = dir + "/progress.db";
        std::unique_ptr<test::SmallDisk> disk;
        if (c.needsSmallDisk) {
            disk = std::make_unique<test::SmallDisk>(dir, "256k");
            if (!disk->mounted) {
                std::cout << "[  SKIP    ] " << c.name << ": cannot mount a tmpfs here (needs root)\n";
                continue;
            }
        } else {
            std::filesystem::create_directories(dir);
        }
        { SqliteStore(db).setInt("TOTAL_XP", 700); }
        // Taken after the first store has closed, so its closing work is already in these bytes.
        const std::string before = test::readBytes(db);
        const bool made = c.needsSmallDisk ? disk->setReadOnly(true) : test::setImmutable(db, true);
        if (!made) {
            std::cout << "[  SKIP    ] " << c.name << ": this machine cannot make the fault\n";
            continue;
        }
        std::vector<SaveProblem> told;
        std::vector<std::string> log;
        {
            SqliteStore s(db, [&](const std::string& l) { log.push_back(l); });
            // The listener is attached after the constructor has met the fault, so a problem found
            // while opening must still reach it. The two failing writes below must not add another
            // message.
            s.setProblemListener([&](const SaveProblem& p) { told.push_back(p); });
            EXPECT_EQ(s.getInt("TOTAL_XP"), 700);
            s.setInt("TOTAL_XP", 800);
            s.setInt("TOTAL_XP", 900);
            // The new value is served from memory although it cannot be saved.
            EXPECT_EQ(s.getInt("TOTAL_XP"), 900);
        }
        // The fault is undone before any fatal assertion, so that an early return does not leave a
        // file behind that the scratch folder cannot delete.
        if (c.needsSmallDisk)
            disk->setReadOnly(false);
        else
            test::setImmutable(db, false);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].cause, "read-only");
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log[0].find("read the saved progress, but progress made now is kept in memory only"),
                  std::string::npos)
            << log[0];
        // Compared before another store opens the file, since a writable opening might change it.
        EXPECT_EQ(test::readBytes(db), before);
        SqliteStore clean(db);
        EXPECT_TRUE(clean.problems().empty());
        // 700 rather than 900: what was set while the file was blocked ended with that store.
        EXPECT_EQ(clean.getInt("TOTAL_XP"), 700);
    }
}

// A disk full for a moment: the commit of a journey's completion fails, nothing is written
// after it, and the store is closed. The completion is written when it closes, and the
// player hears that saving works again.
TEST(SqliteStoreFaults, ACommitThatFailedIsWrittenAtCloseOnceTheDiskTakesIt) {
    test::ScratchDir tmp;
    std::vector<std::string> log;
    std::vector<SaveProblem> told;
    std::vector<std::string> recovered;
    {
        SqliteStore store(tmp.file(), [&](const std::string& l) { log.push_back(l); });
        store.setProblemListener([&](const SaveProblem& p) { told.push_back(p); });
        store.setRecoveryListener([&](const std::string& m) { recovered.push_back(m); });
        store.setInt("TOTAL_XP", 500);
        test::InjectedEnospc threeWrites(3);
        {
            SettingsStore::Batch completion(store);
            store.setInt("TOTAL_XP", 1500);
            store.setInt("1_Lvl_Completed", 1);
            store.setInt("levelNo0totalStar", 3);
        }
        EXPECT_FALSE(store.durable());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].cause, "full");
    }
    ASSERT_EQ(recovered.size(), 1u) << "the player hears that saving works again";
    SqliteStore reopened(tmp.file());
    EXPECT_EQ(reopened.getInt("TOTAL_XP"), 1500);
    EXPECT_EQ(reopened.getInt("1_Lvl_Completed"), 1);
    EXPECT_EQ(reopened.getInt("levelNo0totalStar"), 3);
}

// Started while the disk is full, space freed at once: the next write opens the file and
// saves, where the notice said the game keeps trying.
TEST(SqliteStoreFaults, AStoreThatCouldNotOpenIsOpenedWithTheNextWrite) {
    test::ScratchDir tmp;
    std::vector<SaveProblem> told;
    std::vector<std::string> recovered;
    {
        std::unique_ptr<SqliteStore> store;
        {
            test::InjectedEnospc diskFull;
            store = std::make_unique<SqliteStore>(tmp.file(), [](const std::string&) {});
        }
        store->setProblemListener([&](const SaveProblem& p) { told.push_back(p); });
        store->setRecoveryListener([&](const std::string& m) { recovered.push_back(m); });
        ASSERT_EQ(told.size(), 1u) << "opening on a full disk is told";
        EXPECT_FALSE(store->durable());
        {
            SettingsStore::Batch completion(*store);
            store->setInt("TOTAL_XP", 1500);
            store->setInt("1_Lvl_Completed", 1);
        }
        EXPECT_TRUE(store->durable());
        EXPECT_EQ(recovered.size(), 1u);
    }
    SqliteStore reopened(tmp.file());
    EXPECT_EQ(reopened.getInt("TOTAL_XP"), 1500);
    EXPECT_EQ(reopened.getInt("1_Lvl_Completed"), 1);
}

// ... but never over progress it did not read: a file that opens later holding other rows
// is left as it is, and the game plays on from memory.
TEST(SqliteStoreFaults, AFileThatOpensLateHoldingOtherProgressIsLeftAlone) {
    test::ScratchDir tmp;
    std::unique_ptr<SqliteStore> store;
    {
        test::InjectedEnospc diskFull;
        store = std::make_unique<SqliteStore>(tmp.file(), [](const std::string&) {});
    }
    test::sqlOn(tmp.file(),
                "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                "INSERT INTO settings VALUES('TOTAL_XP', 'int', 9000), ('FIRST_TIME_VALUES', 'int', 100)");
    store->setInt("TOTAL_XP", 600);
    EXPECT_FALSE(store->durable());
    EXPECT_EQ(store->getInt("TOTAL_XP"), 600);
    store.reset();
    EXPECT_EQ(test::sqlOn(tmp.file(), "SELECT value FROM settings WHERE key = 'TOTAL_XP'"), "9000");
}

}  // namespace
}  // namespace ml
