#pragma once
// The settings store of the desktop build: one SQLite database file per profile.
//
// File: table `settings(key TEXT PRIMARY KEY, type TEXT, value)`, type "int",
// "float" or "string"; the value column has no affinity, so an int is stored as
// INTEGER, a float as REAL (exact: a double holds every float) or NULL for NaN,
// a string as TEXT (bytes kept as given).
//
// Durability: WAL journal with synchronous=NORMAL, every write (or batch of
// writes, see SettingsStore::Batch) its own transaction. When setX() returns,
// the transaction is in the WAL file through write(2), so it survives the
// process being killed (SIGKILL, a crash, the OS ending the app); the kill test
// in tests/backends checks exactly that. A power cut may lose the writes since
// the last checkpoint but never corrupts the file (WAL with NORMAL syncs at
// every checkpoint). synchronous=FULL would add an fsync to every write: 4 ms
// median and 11 ms p99 on our disks, against a budget of 1 ms on the main loop
// (bench/store_bench.cpp); NORMAL is about 20 us.
//
// The WAL checkpoint runs on a thread of its own (WalCheckpointer) once the WAL
// holds 1000 pages, never inside a write; a write checkpoints by itself only if
// the WAL still reached 4096 pages (16 MiB), which bounds it whatever happens to
// the thread. What a write still pays once per restart of the WAL is SQLite's
// sync of the new WAL header.
//
// Opening reads every row into memory; reads never touch the file.
//
// Failures never throw and never crash, they are told to the log callback:
// - a file that is not a database, has damaged pages or holds a schema that is
//   not ours is moved aside to `<file>.damaged-YYYYMMDD-HHMMSS` (with its -wal,
//   -shm and -journal companions) and a fresh store starts;
// - a file or folder that cannot be opened or written (read-only, vanished,
//   locked) leaves the store running from memory. A write that did not reach
//   the file is kept pending and written again with the next write. If the file
//   vanished while open (its folder was removed, say), the next write creates it
//   again from the memory copy, but only where no file stands: a file this store
//   has not loaded is never overwritten.
// Each cause of failure (full, read-only, in use, unavailable) is also reported
// once as a SaveProblem in words for the player.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ml {

class WalCheckpointer;

class SqliteStore final : public SettingsStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    static constexpr const char* kFileName = "progress.db";

    explicit SqliteStore(std::string path, LogFn log = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // `$XDG_DATA_HOME/mainline/` or `~/.local/share/mainline/`, created if missing.
    static std::string defaultProfileDir();
    // The database file of a profile folder.
    static std::string fileIn(const std::string& profileDir);

    const std::string& path() const { return path_; }
    // True while the file is open for writing and no write is waiting to be retried.
    bool durable() const override { return db_ != nullptr && pending_.empty(); }
    // WAL checkpoints run to their end on the checkpoint thread of the file open now (for tests).
    int checkpoints() const;
    // Where the damaged file went on opening, or empty.
    const std::string& movedAsideTo() const { return movedAside_; }

protected:
    void persist(const std::string& key, const StoredValue& value) override;
    void persistBatch(const std::vector<std::string>& keys) override;

private:
    enum class OpenResult { Ok, Damaged, Failed };
    // ReadWrite: open or create, load the rows. Create: a file that did not exist, nothing to
    // load. ReadOnly: only fill the memory copy from a file we cannot write.
    enum class OpenMode { ReadWrite, Create, ReadOnly };
    OpenResult openFile(OpenMode mode, std::string& why);
    bool prepare();
    void closeFile();
    void moveAside(const std::string& why);
    bool writeOne(const std::string& key, const StoredValue& value);
    bool writePending();
    void noteFailure();
    void flush(const std::string& what);
    static int walHook(void* self, sqlite3* db, const char* name, int pages);
    bool reconnectIfMoved();
    void say(const std::string& line) const {
        if (log_) log_(line);
    }

    std::string path_;
    LogFn log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::set<std::string> pending_;  // keys whose last write did not reach the file
    bool failing_ = false;           // a write failure was logged and not yet recovered
    std::string movedAside_;
    int lastRc_ = 0;  // the SQLite code and errno of the last failure to open or write
    int lastErrno_ = 0;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace ml
