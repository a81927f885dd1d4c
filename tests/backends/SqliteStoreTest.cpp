/*
 * Exercises the SQLite settings store against real files in scratch folders. Tests typically write
 * through one store, close it or leave it open, then look at the file through a second store, a
 * plain SQL connection or its raw bytes. They cover exact round trips, damaged and foreign files
 * that are moved aside, files or folders that cannot be written, batches, WAL growth and the
 * default profile folder. Reads are answered from memory, so a value counts as saved only once
 * durable() holds or another connection sees it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include "backends/StoreFiles.h"
#include "backends/sqlite/SqliteStore.h"

namespace ml {
namespace {

using test::ScratchDir;

// Collects the store's log lines. The function from fn() keeps a pointer to this object, so
// declare it before the store: it then outlives the store, which may still log while closing.
struct Logged {
    std::vector<std::string> lines;
    SqliteStore::LogFn fn() {
        return [this](const std::string& l) { lines.push_back(l); };
    }
    // The whole log as one text, to compare with "" or to print when an expectation fails.
    std::string all() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

using Writes = std::function<void(SettingsStore&)>;

// Everything the game can write, applied to a SQLite store and to a memory store:
// after closing and reopening the file both must hold the same entries.
TEST(SqliteStore, ValuesAndTypesSurviveReopening) {
    // Holds UTF-8 sequences of two, three and four bytes, and serves as both key and value below.
    const std::string unicode = "Zug f\xc3\xa4hrt \xe2\x80\x94 \xe5\x88\x97\xe8\xbb\x8a \xf0\x9f\x9a\x86";
    // The explicit length of 7 is needed: built from the bare literal, the string would end at the
    // NUL after one character.
    const std::string bytes("a\0b\xff\xfe\t\n", 7);  // NUL and bytes that are not UTF-8
    // The same writes go to both stores, so the memory store serves as the expected result and no
    // second list of values has to be kept in step.
    Writes writes = [&](SettingsStore& s) {
        s.setInt("TOTAL_XP", 500);
        s.setInt("TOTAL_XP", 1500);  // overwrite
        s.setInt("MIN", std::numeric_limits<std::int32_t>::min());
        s.setInt("MAX", std::numeric_limits<std::int32_t>::max());
        s.setFloat("TRAIN_1_SPEED_SLOT", 3.0f);
        s.setFloat("TENTH", 0.1f);
        s.setFloat("NEG_ZERO", -0.0f);
        // The smallest and largest floats show whether a value loses precision or range on its way
        // through the file.
        s.setFloat("TINY", std::numeric_limits<float>::denorm_min());
        s.setFloat("BIG", std::numeric_limits<float>::max());
        s.setFloat("INF", -std::numeric_limits<float>::infinity());
        s.setString("EXIT_TIME", "12/21/2026 09:30:00");
        s.setString(unicode, unicode);
        s.setString("BYTES", bytes);
        // An empty key is legal at this level, although the settings command refuses one.
        s.setString("", "");
        s.setString("LONG", std::string(100000, 'x'));
        s.setInt("RETYPED", 7);  // one key through every type, the last one wins
        s.setString("RETYPED", "seven");
        s.setFloat("RETYPED", 7.5f);
        s.setFloat("FREECOIN_ENABLE_TIME", 10.0f);
        s.setInt("FREECOIN_ENABLE_TIME", 3600);
        // Keys that differ only in case must stay two entries, so the key column must compare by
        // exact bytes.
        s.setInt("CaseKey", 1);
        s.setInt("CASEKEY", 2);
    };
    ScratchDir tmp;
    MemoryStore expected;
    writes(expected);
    {
        Logged log;
        SqliteStore store(tmp.file(), log.fn());
        writes(store);
        EXPECT_TRUE(store.durable());
        EXPECT_EQ(store.entries(), expected.entries());
        EXPECT_EQ(log.all(), "");
    }
    Logged log;
    SqliteStore reopened(tmp.file(), log.fn());
    EXPECT_EQ(log.all(), "");
    EXPECT_EQ(reopened.entries(), expected.entries());
    // The comparison of entries may not notice a lost sign, since -0.0 == 0.0. The sign bit has to
    // be asked for.
    EXPECT_TRUE(std::signbit(reopened.getFloat("NEG_ZERO")));
    EXPECT_EQ(reopened.getString("BYTES").size(), 7u);
    // WAL mode is recorded in the file itself, so a separate connection reports it too.
    EXPECT_EQ(test::sqlOn(tmp.file(), "PRAGMA journal_mode"), "wal");
}

// SQLite cannot hold NaN as a number; the store must not lose the key or turn it into 0.0.
TEST(SqliteStore, NanFloatSurvivesReopening) {
    ScratchDir tmp;
    { SqliteStore(tmp.file()).setFloat("F", std::numeric_limits<float>::quiet_NaN()); }
    SqliteStore reopened(tmp.file());
    ASSERT_TRUE(reopened.has("F"));
    // Asks for the stored type as well, since a NaN kept in some other form in the file must still
    // come back as a float.
    EXPECT_EQ(reopened.find("F")->type, StoredValue::Type::Float);
    EXPECT_TRUE(std::isnan(reopened.getFloat("F")));
    // The key exists, so the default 9 is not used: NaN converts to 0.
    EXPECT_EQ(reopened.getInt("F", 9), 0);
}

// The cross-type read rule, on values that went through the file.
TEST(SqliteStore, CrossTypeReadsAfterReopening) {
    ScratchDir tmp;
    {
        SqliteStore s(tmp.file());
        s.setFloat("F_POS", 3600.9f);
        s.setFloat("F_NEG", -2.7f);
        s.setFloat("F_HUGE", 1e20f);
        s.setFloat("F_NHUGE", -1e20f);
        // 16777216 is 2^24, the end of the range in which each whole number has an exact float, so
        // the float read below can be compared exactly.
        s.setInt("I", 16777216);
        s.setInt("I_NEG", -42);
        s.setString("S", "12");
    }
    SqliteStore s(tmp.file());
    // Floats read as int are cut towards zero: 3600.9 gives 3600, and -2.7 gives -2 rather than
    // -3.
    EXPECT_EQ(s.getInt("F_POS"), 3600);
    EXPECT_EQ(s.getInt("F_NEG"), -2);
    // Out of range values stop at the int limits instead of wrapping; casting 1e20 directly would
    // be undefined behaviour.
    EXPECT_EQ(s.getInt("F_HUGE"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(s.getInt("F_NHUGE"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s.getFloat("I"), 16777216.0f);
    EXPECT_EQ(s.getFloat("I_NEG"), -42.0f);
    // Strings are never parsed as numbers. Even "12" counts as the wrong type and gives the
    // caller's default, as does reading a number as a string.
    EXPECT_EQ(s.getInt("S", -1), -1);
    EXPECT_EQ(s.getFloat("S", -1.5f), -1.5f);
    EXPECT_EQ(s.getString("I", "def"), "def");
    EXPECT_EQ(s.getString("F_POS", "def"), "def");
    EXPECT_EQ(s.getInt("ABSENT"), 0);
    EXPECT_EQ(s.getFloat("ABSENT"), 0.0f);
    EXPECT_EQ(s.getString("ABSENT"), "");
}

// Bytes of an intact store file with the given number of keys. The inner scope closes the store
// before the read, because just the main file is copied and rows still in the WAL would be missing
// from it.
std::string validDatabaseBytes(int keys) {
    ScratchDir tmp;
    {
        SqliteStore s(tmp.file());
        for (int i = 0; i < keys; ++i) s.setString("KEY_" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    return test::readBytes(tmp.file());
}

// Bytes of a database made by plain SQL, without this store's code touching it.
std::string foreignDatabase(const std::string& sql) {
    ScratchDir tmp;
    test::sqlOn(tmp.file(), sql);
    return test::readBytes(tmp.file());
}

// The content comes from a function, so that it is made when its case runs. `damaged` false means
// the store must open the file in place.
struct DamageCase {
    const char* name;
    std::function<std::string()> bytes;
    bool damaged;
};

TEST(SqliteStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    // A fixed seed gives the same garbage bytes in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    const std::string good = validDatabaseBytes(300);
    // The cuts and the damaged range below are fixed offsets, the furthest ending at 5 * 4096 +
    // 600 = 21080. The file must be well beyond that for the cases to mean what they say.
    ASSERT_GT(good.size(), 16u * 4096);
    const DamageCase cases[] = {
        {"garbage bytes",
         [&] {
             std::string b(8192, '\0');
             for (auto& c : b) c = static_cast<char>(rng());
             return b;
         },
         true},
        {"a text file", [] { return std::string("TOTAL_XP=500\n"); }, true},
        {"header only", [&] { return good.substr(0, 60); }, true},
        {"truncated to half", [&] { return good.substr(0, good.size() / 2); }, true},
        {"truncated inside a page", [&] { return good.substr(0, 3 * 4096 + 1000); }, true},
        {"damaged page",
         [&] {
             // Spoils 600 bytes at the start of the sixth page and leaves the first page whole, so
             // the file header still looks right and the damage shows only when the pages
             // themselves are examined.
             std::string b = good;
             for (std::size_t i = 5 * 4096; i < 5 * 4096 + 600; ++i) b[i] = static_cast<char>(0xA5);
             return b;
         },
         true},
        {"foreign schema", [] { return foreignDatabase("CREATE TABLE users(id INTEGER, name TEXT)"); }, true},
        {"our table name with other columns", [] { return foreignDatabase("CREATE TABLE settings(k TEXT, v TEXT)"); },
         true},
        {"our table and another",
         [] {
             // The settings table is exactly ours here. The extra table alone must make the file
             // count as foreign.
             return foreignDatabase(
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                 "CREATE TABLE extra(x)");
         },
         true},
        {"empty file (a new database)", [] { return std::string(); }, false},
        {"intact", [&] { return good; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir tmp;
        const std::string original = c.bytes();
        test::writeBytes(tmp.file(), original);
        // SQLite finds a WAL by its name next to the database. Left behind, this one would be
        // paired with the fresh file, so it must move together with the old one.
        if (c.damaged) test::writeBytes(tmp.file("progress.db-wal"), "stale companion");
        Logged log;
        {
            SqliteStore store(tmp.file(), log.fn());
            if (!c.damaged) {
                EXPECT_EQ(log.all(), "");
                EXPECT_EQ(store.movedAsideTo(), "");
                // An empty file starts with no entries; the intact one brings the 300 keys it was
                // built with.
                EXPECT_EQ(store.entries().size(), original.empty() ? 0u : 300u);
                continue;
            }
            ASSERT_EQ(log.lines.size(), 1u) << log.all();
            EXPECT_NE(log.lines[0].find("moved it aside"), std::string::npos) << log.lines[0];
            const std::string aside = store.movedAsideTo();
            ASSERT_NE(aside, "");
            // rfind with position 0 looks at the start only, so this checks the prefix.
            EXPECT_EQ(aside.rfind(tmp.file() + ".damaged-", 0), 0u) << aside;
            // Only the length of the timestamp is compared, since its digits depend on the clock.
            EXPECT_EQ(aside.size(), tmp.file().size() + std::string(".damaged-YYYYMMDD-HHMMSS").size());
            EXPECT_NE(log.lines[0].find(aside), std::string::npos);
            // The player's old file has to survive unchanged, as it may be the only copy of the
            // progress.
            EXPECT_EQ(test::readBytes(aside), original);
            EXPECT_EQ(test::readBytes(aside + "-wal"), "stale companion");
            EXPECT_TRUE(store.entries().empty());
            EXPECT_TRUE(store.durable());
            // Proves that the fresh store really saves: the value is read back below, where a
            // second opening must not move the file aside again.
            store.setInt("TOTAL_XP", 500);
        }
        SqliteStore reopened(tmp.file());
        EXPECT_EQ(reopened.movedAsideTo(), "");
        EXPECT_EQ(reopened.getInt("TOTAL_XP"), 500);
        EXPECT_EQ(test::sqlOn(tmp.file(), "PRAGMA integrity_check"), "ok");
    }
}

// Names carry the time to the second, so two damaged files in quick succession would ask for the
// same one. The second must get another name and not replace the first.
TEST(SqliteStore, SecondDamageInTheSameSecondGetsItsOwnName) {
    ScratchDir tmp;
    std::vector<std::string> aside;
    for (int i = 0; i < 2; ++i) {
        // The number makes the two files distinguishable: the first 16 characters, "not a database
        // 0" or "not a database 1", tell which one landed where.
        test::writeBytes(tmp.file(), "not a database " + std::to_string(i) + std::string(200, '!'));
        SqliteStore s(tmp.file());
        aside.push_back(s.movedAsideTo());
    }
    ASSERT_NE(aside[0], aside[1]);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(test::readBytes(aside[i]).substr(0, 16), "not a database " + std::to_string(i));
}

// A row this game would never write (edited by hand, say) reads as absent; the rest stay.
TEST(SqliteStore, UnreadableRowIsSkippedNotTheFile) {
    ScratchDir tmp;
    { SqliteStore(tmp.file()).setInt("GOOD", 1); }
    // Three rows that cannot be read: an unknown type, text where an int belongs, and 4294967296,
    // which is 2^32 and does not fit into 32 bits. Each costs one log line.
    test::sqlOn(tmp.file(),
                "INSERT INTO settings VALUES('BAD_TYPE', 'bool', 1), ('BAD_INT', 'int', 'x'),"
                "('TOO_BIG', 'int', 4294967296)");
    Logged log;
    SqliteStore s(tmp.file(), log.fn());
    EXPECT_EQ(s.movedAsideTo(), "");
    EXPECT_EQ(s.getInt("GOOD"), 1);
    EXPECT_FALSE(s.has("BAD_TYPE"));
    EXPECT_FALSE(s.has("BAD_INT"));
    EXPECT_FALSE(s.has("TOO_BIG"));
    EXPECT_EQ(log.lines.size(), 3u) << log.all();
    s.setInt("BAD_INT", 5);  // the next write mends it
    ASSERT_TRUE(s.durable());  // committed: another connection sees it in the file
    SqliteStore again(tmp.file());
    EXPECT_EQ(again.getInt("BAD_INT"), 5);
}

TEST(SqliteStore, MissingFolderKeepsMemoryAndWritesOnceItExists) {
    ScratchDir tmp;
    const std::string dir = tmp.file("later");
    Logged log;
    // The folder does not exist yet. The store must neither throw nor create it, but work from
    // memory and try again on later writes.
    SqliteStore s(dir + "/progress.db", log.fn());
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("cannot open"), std::string::npos);
    EXPECT_FALSE(s.durable());
    s.setInt("TOTAL_XP", 500);
    s.setString("EXIT_TIME", "x");
    EXPECT_EQ(s.getInt("TOTAL_XP"), 500);
    EXPECT_EQ(log.lines.size(), 1u) << "one line for the whole outage: " << log.all();
    std::filesystem::create_directory(dir);
    // This write succeeds in opening the file and takes the two earlier ones along, so the
    // reopened store must equal the whole memory content, not just this key.
    s.setInt("FIRST_TIME_VALUES", 100);
    EXPECT_TRUE(s.durable());
    SqliteStore reopened(dir + "/progress.db");
    EXPECT_EQ(reopened.entries(), s.entries());
}

TEST(SqliteStore, FolderRemovedWhileOpenIsWrittenAgainFromMemory) {
    ScratchDir tmp;
    const std::string dir = tmp.file("profile");
    std::filesystem::create_directory(dir);
    Logged log;
    SqliteStore s(dir + "/progress.db", log.fn());
    s.setInt("A", 1);
    // On Linux an open file stays writable after its name is gone. Writes would seem to succeed
    // and yet be lost, so the store has to notice that its path has vanished.
    std::filesystem::remove_all(dir);
    s.setInt("B", 2);  // nowhere to go: kept in memory
    EXPECT_FALSE(s.durable());
    EXPECT_EQ(s.getInt("B"), 2);
    EXPECT_FALSE(log.lines.empty());
    std::filesystem::create_directory(dir);
    s.setInt("C", 3);
    EXPECT_TRUE(s.durable());
    SqliteStore reopened(dir + "/progress.db");
    // A had been saved before the folder went away. Finding it here shows that the new file is
    // filled from all of memory, not merely from the writes still pending.
    EXPECT_EQ(reopened.getInt("A"), 1);
    EXPECT_EQ(reopened.getInt("B"), 2);
    EXPECT_EQ(reopened.getInt("C"), 3);
}

// A file we can read but not open for writing (here: its WAL companion cannot be
// made) is loaded, left untouched, and this run's changes stay in memory.
TEST(SqliteStore, FileThatCannotBeWrittenIsReadAndLeftAlone) {
    ScratchDir tmp;
    { SqliteStore(tmp.file()).setInt("TOTAL_XP", 700); }
    const std::string before = test::readBytes(tmp.file());
    // A folder under the WAL's name stops SQLite from creating that file, which blocks writing
    // without changing permissions, so it also works when the tests run as root.
    std::filesystem::create_directory(tmp.file("progress.db-wal"));
    {
        Logged log;
        SqliteStore s(tmp.file(), log.fn());
        // Being unable to write is not damage, so the file keeps its name and place.
        EXPECT_EQ(s.movedAsideTo(), "");
        EXPECT_EQ(s.getInt("TOTAL_XP"), 700);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines[0].find("read the saved progress, but progress made now"), std::string::npos) << log.all();
        s.setInt("TOTAL_XP", 800);
        EXPECT_EQ(s.getInt("TOTAL_XP"), 800);
        EXPECT_FALSE(s.durable());
    }
    EXPECT_EQ(test::readBytes(tmp.file()), before);
    std::filesystem::remove(tmp.file("progress.db-wal"));
    // Back to 700: the 800 lived in memory only and was given up when that store closed.
    EXPECT_EQ(SqliteStore(tmp.file()).getInt("TOTAL_XP"), 700);

    // An empty file holds no progress: the line must not claim to have read any.
    ScratchDir empty;
    test::writeBytes(empty.file(), "");
    std::filesystem::create_directory(empty.file("progress.db-wal"));
    Logged log;
    SqliteStore s(empty.file(), log.fn());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].find("read the saved progress"), std::string::npos) << log.all();
}

// One game action, one transaction: readers of the store see each write at once, the file
// sees none of them until the outermost batch ends, then all.
TEST(SqliteStore, BatchReachesTheFileTogether) {
    ScratchDir tmp;
    SqliteStore s(tmp.file());
    s.setInt("TOTAL_XP", 500);
    ASSERT_TRUE(s.durable());
    std::vector<std::string> observed;
    s.setObserver([&](const std::string& key, const StoredValue&) { observed.push_back(key); });
    // Asks through a connection of its own, which sees committed data only. An empty answer means
    // there is no such row.
    auto onFile = [&](const std::string& key) {
        return test::sqlOn(tmp.file(), "SELECT value FROM settings WHERE key = '" + key + "'");
    };
    {
        SettingsStore::Batch outer(s);
        s.setInt("TOTAL_XP", 1500);
        {
            // The end of this inner batch must not commit; the checks made after it, still inside
            // the outer one, would then find 1600 in the file.
            SettingsStore::Batch inner(s);
            s.setInt("N_Lvl_Completed", 1);
            s.setInt("TOTAL_XP", 1600);  // the same key twice: the last value lands
        }
        s.setInt("ALL_LVL_STAR", 3);
        EXPECT_EQ(s.getInt("TOTAL_XP"), 1600);
        // Four calls make four notices, although TOTAL_XP is written twice and reaches the file
        // once.
        EXPECT_EQ(observed.size(), 4u) << "observers hear each write as it is made";
        EXPECT_EQ(onFile("TOTAL_XP"), "500");
        EXPECT_EQ(onFile("N_Lvl_Completed"), "");
    }
    EXPECT_TRUE(s.durable());
    EXPECT_EQ(onFile("TOTAL_XP"), "1600");
    EXPECT_EQ(onFile("N_Lvl_Completed"), "1");
    EXPECT_EQ(onFile("ALL_LVL_STAR"), "3");
}

// A foreign SQLite file in the rollback journal is judged as found: the copy moved aside
// is byte for byte the file, without WAL companions made for it.
TEST(SqliteStore, ForeignFileIsMovedAsideUnchanged) {
    ScratchDir tmp;
    test::sqlOn(tmp.file(), "CREATE TABLE users(id INTEGER, name TEXT); INSERT INTO users VALUES(1, 'a')");
    const std::string original = test::readBytes(tmp.file());
    SqliteStore s(tmp.file());
    ASSERT_NE(s.movedAsideTo(), "");
    EXPECT_EQ(test::readBytes(s.movedAsideTo()), original);
    // Companions here would mean the foreign file was switched to WAL or opened for writing before
    // it was judged.
    EXPECT_FALSE(std::filesystem::exists(s.movedAsideTo() + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(s.movedAsideTo() + "-shm"));
}

// The WAL is checkpointed off the writing thread and stays small however long the game writes.
TEST(SqliteStore, WalStaysBoundedWithoutCheckpointsInWrites) {
    ScratchDir tmp;
    SqliteStore s(tmp.file());
    // Sets up 200 keys first, so the loops below rewrite existing rows and the WAL grows while the
    // number of keys stays the same.
    for (int i = 0; i < 200; ++i) s.setString("KEY_" + std::to_string(i), std::string(300, 'k'));
    std::uintmax_t largest = 0;
    for (int n = 0; n < 8000; ++n) {  // unchecked, about 40 MiB of WAL
        s.setInt("KEY_" + std::to_string(n % 200), n);
        // Looks at the size every 100 writes and keeps the peak, as the WAL may have shrunk again
        // by the end.
        if (n % 100 == 0) largest = std::max(largest, std::filesystem::file_size(tmp.file("progress.db-wal")));
    }
    // 4096 frames of a page and its 24-byte header, and the few of the write that reached them.
    EXPECT_LT(largest, (4096u + 16) * (4096 + 24) + 32) << "writes without a pause stay under the backstop";
    // As the game writes, with pauses: the thread copies the WAL whole. Each write waits for
    // its commit here, so that each is a transaction of its own as at the game's pace.
    for (int n = 0; n < 100; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (s.checkpoints() > 0) break;
        for (int k = 0; k < 50; ++k) {
            s.setInt("KEY_" + std::to_string(k), n);
            ASSERT_TRUE(s.durable());
        }
    }
    EXPECT_GT(s.checkpoints(), 0) << "no checkpoint ran to its end on the thread";
    // The long loop left 7999 in this key and the paced one touches only KEY_0 to KEY_49. Reading
    // 3999 therefore proves that a write made after the checkpoint reached the file.
    s.setInt("KEY_199", 3999);
    ASSERT_TRUE(s.durable());
    SqliteStore again(tmp.file());
    EXPECT_EQ(again.getInt("KEY_199"), 3999);
}

TEST(SqliteStore, DefaultProfileDirFollowsXdgDataHome) {
    ScratchDir tmp;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because the setenv calls below may invalidate the pointers from getenv.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", tmp.file("data").c_str(), 1);
    EXPECT_EQ(SqliteStore::defaultProfileDir(), tmp.file("data") + "/mainline/");
    EXPECT_FALSE(std::filesystem::exists(tmp.file("data/mainline"))) << "naming the folder makes nothing";
    setenv("HOME", tmp.file("home").c_str(), 1);
    // An empty or relative XDG_DATA_HOME counts as unset, so the folder falls back to .local/share
    // under HOME.
    for (const char* ignored : {"", "relative/path"}) {
        setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(SqliteStore::defaultProfileDir(), tmp.file("home") + "/.local/share/mainline/");
    }
    // The folder is passed without a trailing slash, and fileIn has to add it.
    EXPECT_EQ(SqliteStore::fileIn(tmp.file("home")), tmp.file("home") + "/progress.db");
    // A variable that was not set before is removed again rather than left as an empty string, so
    // later tests see the environment they started with.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace ml
