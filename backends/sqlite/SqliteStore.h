#pragma once
// The settings store of the desktop build: one SQLite database file per profile.
//
// File: table `settings(key TEXT PRIMARY KEY, type TEXT, value)`, type "int",
// "float" or "string"; the value column has no affinity, so an int is stored as
// INTEGER, a float as REAL (exact: a double holds every float) or NULL for NaN,
// a string as TEXT (bytes kept as given).
//
// Durability: WAL journal with synchronous=NORMAL, every write (or batch of
// writes, see SettingsStore::Batch) its own transaction, committed before setX()
// returns. A commit goes to the WAL file through write(2) without an fsync: it
// is in the kernel's page cache and survives the process being killed (SIGKILL,
// a crash, the OS ending the app); the kill tests in tests/backends and
// tools/soak-kills check exactly that. A power cut or an OS crash may lose the
// commits since the last checkpoint but never corrupts the file (WAL with
// NORMAL syncs at every checkpoint). Such a commit takes about 12 us (p99 under
// 50 us, bench/store_bench.cpp), so it runs on the caller's thread; handing it to
// a thread of its own cost more in wake-ups than the commit itself.
// synchronous=FULL would add an fsync to every write, milliseconds on our disks.
//
// The WAL checkpoint, which syncs, runs on a thread of its own (WalCheckpointer)
// once the WAL holds 1000 pages, never inside a write; a write checkpoints by
// itself only if the WAL still reached 4096 pages (16 MiB), which bounds it
// whatever happens to the thread.
//
// Opening reads every row into memory; reads never touch the file.
//
// Failures never throw and never crash, they are told to the log callback:
// - a file that is not a database, has damaged pages or holds a schema that is
//   not ours is moved aside to `<file>.damaged-YYYYMMDD-HHMMSS` (with its -wal,
//   -shm and -journal companions) and a fresh store starts;
// - a file or folder that cannot be opened or written (read-only, vanished,
//   locked, full) leaves the store running from memory. A write that did not
//   reach the file is kept pending and written again with the next write and
//   once more when the store closes. A file that could not be opened at start is
//   tried again with each write, and written once it opens, as long as what it
//   holds is what the store showed (else it is left alone). If the file
//   vanished while open (its folder was removed, say), the next write creates it
//   again from the memory copy, but only where no file stands: a file this store
//   has not loaded is never overwritten.
// Each cause of failure (full, read-only, in use, unavailable) is also reported
// once as a SaveProblem in words for the player, with the write that met it, and
// the end of an outage as reportRecovered().
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

    // `$XDG_DATA_HOME/mainline/` or `~/.local/share/mainline/` (whoever writes creates it).
    static std::string defaultProfileDir();
    // The database file of a profile folder.
    static std::string fileIn(const std::string& profileDir);

    const std::string& path() const { return path_; }
    // True while the file is open for writing and no write is waiting to be retried.
    bool durable() const override;
    bool saveNow() override;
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
    // load. ReadOnly: only fill the memory copy from a file we cannot write. Late: open for
    // writing a file that could not be opened at start, its rows read into lateRows_.
    enum class OpenMode { ReadWrite, Create, ReadOnly, Late };
    OpenResult openFile(OpenMode mode, std::string& why);
    bool prepare();
    void closeFile();
    void moveAside(const std::string& why);
    bool openLate();
    bool writeOne(const std::string& key, const StoredValue& value);
    bool writePending();
    void noteFailure();
    bool flush(const std::string& what);
    static int walHook(void* self, sqlite3* db, const char* name, int pages);
    bool reconnectIfMoved();
    void say(const std::string& line);
    void submit(std::vector<std::pair<std::string, StoredValue>> entries, const std::string& what);

    std::string path_;
    LogFn log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::set<std::string> pending_;  // keys whose last write did not reach the file
    bool failing_ = false;           // a write failure was logged and not yet recovered
    bool everOpened_ = false;        // the file was opened for writing once (else each write tries)
    bool lateRefused_ = false;       // it opened later holding progress we never read
    std::map<std::string, StoredValue> lateRows_;
    std::string movedAside_;
    int lastRc_ = 0;  // the SQLite code and errno of the last failure to open or write
    int lastErrno_ = 0;
    std::string lastMessage_;  // SQLite's words for the last failed write, before any rollback
    std::unique_ptr<WalCheckpointer> checkpointer_;

    // What was written, as this store last tried to save it (the file is written from here).
    std::map<std::string, StoredValue> saved_;
};

}  // namespace ml
