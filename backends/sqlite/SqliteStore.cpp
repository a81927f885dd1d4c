/*
 * Stores the game's settings as rows of one SQLite table and keeps going in memory when the file
 * cannot be used. The constructor checks the file, loads its rows and sets a damaged or foreign
 * one aside. After that each change goes through submit(), which records it in saved_ and pending_
 * and then calls flush(); flush() finds or reopens the file, writes the pending keys and reports
 * trouble or recovery. pending_ is emptied only after a successful write, so a failed change goes
 * out again with the next one. saved_ holds a value for each pending key, and can fill a new file
 * if the old one disappears.
 */
#include "backends/sqlite/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "backends/sqlite/WalCheckpointer.h"

namespace ml {

namespace fs = std::filesystem;

namespace {

// openFile() compares the table and column names, in this order, with what it expects, so a change
// here makes existing files count as foreign and be moved aside. `value` has no declared type, so
// SQLite keeps each value in the storage class it was bound with, which decodeRow() checks.
constexpr const char* kCreate = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
// A statement that meets another connection's lock keeps trying for up to two seconds, blocking
// its caller, before it fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 2000;
// The checkpoint thread is asked once the WAL holds this many pages (4 MiB)...
constexpr int kCheckpointPages = 1000;
// ... and the main loop checkpoints by itself only if the WAL still grew to this (16 MiB).
constexpr int kWalHardLimitPages = 4096;
// SQLite finds these files by the database's name plus the suffix, so they have to be renamed
// together with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string inQuotes(const std::string& s) {
    return "'" + s + "'";
}

// Why writes do not reach the file, as a SaveProblem cause.
std::string causeOf(int rc, int sysErrno) {
    const int primary = rc & 0xff;
    // The first match wins, and errno counts as much as SQLite's code: a general I/O error with
    // ENOSPC is "full". SQLITE_BUSY_SNAPSHOT (517) has the low byte 5, SQLITE_BUSY, and with errno
    // 0 comes out as "in use". reasonOf() and playerMessage() compare these exact strings.
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT || sysErrno == EFBIG) return "full";
    if (primary == SQLITE_READONLY || sysErrno == EACCES || sysErrno == EPERM || sysErrno == EROFS) return "read-only";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "in use";
    return "unavailable";
}

// SQLite does not always keep the errno of a failed call: ask the files and the folder
// themselves (an immutable file or a read-only filesystem refuses W_OK even to root).
int writeErrno(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
    // A companion that does not exist yet is no obstacle, so ENOENT is passed over. The folder is
    // tested too because SQLite has to create the -wal and -shm files in it.
    for (const std::string& p : {path, path + "-wal", path + "-shm", folder})
        if (access(p.c_str(), W_OK) != 0 && errno != ENOENT) return errno;
    return 0;
}

std::string reasonOf(const std::string& cause) {
    if (cause == "full") return "the disk is full";
    if (cause == "read-only") return "the save file or its folder is read-only";
    if (cause == "in use") return "another program is using the save file";
    return "the save file cannot be opened or written";
}

std::string playerMessage(const std::string& cause) {
    return "Progress cannot be saved: " + reasonOf(cause) + (cause == "full" ? ". Free some space to keep it." : ".") +
           "\nThe game keeps trying; until then, progress made now lasts only until the game closes.";
}

// Looks at the link itself, so a symlink whose target is gone still counts as existing and its
// name is not taken for free.
bool fileExists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Local time to the second, 15 characters long. Two calls within one second give the same text, so
// moveAside() adds a number when the name is taken.
std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Runs one statement to its end, handing each row's first column to `row`.
int runSql(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    // The loop ends on SQLITE_DONE or on an error. The statement is finalized either way, and DONE
    // is turned into SQLITE_OK so that callers have a single success value to test.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (row) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* st, int col) {
    // The text is asked for before its length, because the call may convert the value and the byte
    // count has to be that of the converted text. Using the count keeps embedded zero bytes; NULL
    // gives an empty string.
    const unsigned char* p = sqlite3_column_text(st, col);
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// One stored row back as a value, or false when the row is not one we write.
bool decodeRow(sqlite3_stmt* st, StoredValue& out) {
    std::string type = columnText(st, 1);
    int storage = sqlite3_column_type(st, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        // SQLite integers have 64 bits. A stored 2147483648 is one past the int32 maximum, so the
        // row is refused rather than wrapped to a negative number.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        out = StoredValue::ofInt(static_cast<std::int32_t>(v));
        return true;
    }
    if (type == "float") {
        // NaN cannot be stored as a REAL (SQLite turns it into NULL), so NULL means NaN.
        if (storage == SQLITE_NULL) {
            out = StoredValue::ofFloat(std::numeric_limits<float>::quiet_NaN());
            return true;
        }
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            out = StoredValue::ofFloat(static_cast<float>(sqlite3_column_double(st, 2)));
            return true;
        }
        return false;
    }
    if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        const void* p =
            storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 2)) : sqlite3_column_blob(st, 2);
        int n = sqlite3_column_bytes(st, 2);
        out = StoredValue::ofString(p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n))
                                      : std::string());
        return true;
    }
    return false;
}

}  // namespace

// Opens for writing first. A damaged file is closed, moved aside and replaced by a fresh one, but
// only if the move worked. If opening fails for another reason, the file is read without locks so
// that the player still sees their progress, and the store starts in the failing state; later
// writes try the file again through openLate().
SqliteStore::SqliteStore(std::string path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {
    std::string why;
    OpenResult r = openFile(OpenMode::ReadWrite, why);
    if (r == OpenResult::Damaged) {
        // Closing must neither checkpoint into the damaged file nor delete its WAL: both go aside as found.
        int persistWal = 1;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        closeFile();
        // The load may have stopped half way, and rows already taken from the damaged file must
        // not mix with fresh progress.
        clearMemory();
        moveAside(why);
        if (!movedAside_.empty()) r = openFile(OpenMode::ReadWrite, why);
    }
    if (r == OpenResult::Failed) {
        // Copied first because the read-only attempt below goes through openFile() too and may
        // overwrite both; the player is to be told why writing failed.
        const int rc = lastRc_, sysErrno = lastErrno_;
        closeFile();
        std::string line = "saved progress: cannot open " + inQuotes(path_) + " (" + why + "); ";
        if (fileExists(path_) && movedAside_.empty()) {
            // Show the player their progress even when we cannot write it (read-only folder,
            // a lock we cannot take); this run's changes then last until the game closes.
            clearMemory();
            std::string roWhy;
            if (openFile(OpenMode::ReadOnly, roWhy) == OpenResult::Ok && !entries().empty())
                line += "read the saved progress, but ";
            else
                clearMemory();
            closeFile();
        }
        say(line + "progress made now is kept in memory only until the file can be written");
        reportProblem(causeOf(rc, sysErrno), reasonOf(causeOf(rc, sysErrno)), playerMessage(causeOf(rc, sysErrno)));
        failing_ = true;
    }
    // The starting copy of what the file holds. openLate() later compares the file with it to
    // decide whether it may be written.
    for (const auto& [key, value] : entries()) saved_[key] = value;
    everOpened_ = r == OpenResult::Ok;
}

SqliteStore::~SqliteStore() {
    // Closing: what failed before gets one more try.
    if (!pending_.empty()) flush("the progress not saved yet");
    closeFile();
}

void SqliteStore::say(const std::string& line) {
    if (log_) log_(line);
}

// With no open file this is false even when nothing is pending, so a store that lives in memory
// only does not pass for a saved one.
bool SqliteStore::durable() const {
    return db_ != nullptr && pending_.empty();
}

bool SqliteStore::saveNow() {
    if (!pending_.empty()) flush("the progress not saved yet");
    return durable();
}

void SqliteStore::submit(std::vector<std::pair<std::string, StoredValue>> entries, const std::string& what) {
    // Memory is updated before the file is tried, so a failed write loses nothing. A key changed
    // several times while the file is unavailable stays one entry in pending_ and is written once,
    // with its latest value.
    for (auto& [key, value] : entries) {
        saved_[key] = std::move(value);
        pending_.insert(key);
    }
    flush(what);
}

std::string SqliteStore::defaultProfileDir() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {  // relative values are to be ignored
        base = xdg;
    } else {
        // HOME comes next, then the user database when HOME is unset or empty, and the temporary
        // folder as the last resort. With HOME=/h the result is /h/.local/share/mainline/, with
        // the closing slash.
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = home && *home ? fs::path(home) / ".local" / "share" : fs::temp_directory_path();
    }
    return (base / "mainline").string() + "/";
}

std::string SqliteStore::fileIn(const std::string& profileDir) {
    return (fs::path(profileDir) / kFileName).string();
}

// ReadWrite loads the rows into the store, Late collects them in lateRows_ for comparison, Create
// loads none because memory is then the source, and ReadOnly loads but sets up nothing for
// writing. On a result other than Ok, db_ may still be open and some rows may be loaded already,
// so the caller has to call closeFile() and drop what it does not want.
SqliteStore::OpenResult SqliteStore::openFile(OpenMode mode, std::string& why) {
    int rc;
    if (mode == OpenMode::ReadOnly) {
        // immutable: no locks and no -shm, which is what a read-only folder refuses.
        std::string uri = "file:";
        for (char c : path_) {
            // These characters have a meaning in a URI and are written as hex: '?' is 0x3f and
            // becomes %3f. Left bare, it would end the path and start the parameters.
            if (c == '%' || c == '?' || c == '#') {
                static const char* hex = "0123456789abcdef";
                uri += '%';
                uri += hex[(c >> 4) & 0xf];
                uri += hex[c & 0xf];
            } else {
                uri += c;
            }
        }
        uri += "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    // Reads the message and the errno from the connection at once, before another call replaces
    // them. When SQLite has no errno, the files are probed for one.
    auto fail = [&](int code, const std::string& what) {
        why = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        lastRc_ = code;
        lastErrno_ = db_ ? sqlite3_system_errno(db_) : 0;
        if (lastErrno_ == 0) lastErrno_ = writeErrno(path_);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (mode != OpenMode::ReadOnly && sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite fell back to reading a file it may not write (immutable, say).
        why = "the file is read-only";
        lastRc_ = SQLITE_READONLY;
        lastErrno_ = writeErrno(path_);
        return OpenResult::Failed;
    }

    // Judge the file before changing anything in it: a file that is not ours goes aside as found.
    std::string check;
    // Stops at the first problem found: the single row is either "ok" or a description of that
    // problem.
    rc = runSql(db_, "PRAGMA quick_check(1)", [&](sqlite3_stmt* st) { check = columnText(st, 0); });
    if (rc != SQLITE_OK) return fail(rc, "check");
    if (check != "ok") {
        why = "damaged pages: " + check;
        return OpenResult::Damaged;
    }

    // Our file holds the settings table and its key index, nothing else.
    std::vector<std::string> foreign;
    bool haveTable = false;
    rc = runSql(db_, "SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* st) {
        std::string type = columnText(st, 0), name = columnText(st, 1);
        if (type == "table" && name == "settings")
            haveTable = true;
        else if (!(type == "index" && name == "sqlite_autoindex_settings_1"))
            foreign.push_back(type + " " + name);
    });
    if (rc != SQLITE_OK) return fail(rc, "schema");
    if (haveTable) {
        std::vector<std::string> cols;
        rc = runSql(db_, "SELECT name FROM pragma_table_info('settings') ORDER BY cid",
                    [&](sqlite3_stmt* st) { cols.push_back(columnText(st, 0)); });
        if (rc != SQLITE_OK) return fail(rc, "schema");
        if (cols != std::vector<std::string>{"key", "type", "value"})
            foreign.push_back("table settings with other columns");
    }
    if (!foreign.empty()) {
        why = "not a saved-progress file; it holds " + foreign.front();
        return OpenResult::Damaged;
    }
    if (mode != OpenMode::ReadOnly) {
        std::string journal;
        rc = runSql(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* st) { journal = columnText(st, 0); });
        if (rc != SQLITE_OK) return fail(rc, "journal");
        if (journal != "wal") {
            why = "the WAL journal cannot be used here (journal " + journal + ")";
            lastRc_ = SQLITE_CANTOPEN;
            lastErrno_ = 0;
            return OpenResult::Failed;
        }
        // In WAL mode this syncs at checkpoints and not at each commit. A commit outlives a killed
        // process, while a power cut may take back the latest ones.
        rc = runSql(db_, "PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return fail(rc, "synchronous");
    }
    if (!haveTable && mode != OpenMode::ReadOnly) {
        rc = runSql(db_, kCreate);
        if (rc != SQLITE_OK) return fail(rc, "create");
    }

    if (mode != OpenMode::Create && haveTable) {
        std::vector<std::string> skipped;
        rc = runSql(db_, "SELECT key, type, value FROM settings", [&](sqlite3_stmt* st) {
            StoredValue v;
            std::string key = columnText(st, 0);
            if (!decodeRow(st, v))
                skipped.push_back(key);
            else if (mode == OpenMode::Late)
                lateRows_[key] = std::move(v);
            else
                load(key, std::move(v));
        });
        if (rc != SQLITE_OK) return fail(rc, "load");
        // Unreadable rows are not in lateRows_ and would go unnoticed in the comparison. This
        // extra entry is one the memory copy lacks, so openLate() refuses the file.
        if (mode == OpenMode::Late && !skipped.empty()) lateRows_["\n"] = StoredValue::ofString("unreadable rows");
        for (const auto& key : skipped)
            say("saved progress: the value of " + inQuotes(key) + " in " + inQuotes(path_) +
                " is not one this game writes; it reads as absent");
    }
    if (mode != OpenMode::ReadOnly) {
        if (!prepare()) return fail(sqlite3_extended_errcode(db_), "prepare");
        // Our hook replaces the automatic checkpoint that would run inside a write.
        sqlite3_wal_hook(db_, &SqliteStore::walHook, this);
        checkpointer_ = std::make_unique<WalCheckpointer>(path_);
    }
    return OpenResult::Ok;
}

// Runs on the writing thread after a commit, with the number of pages now in the WAL. At 1500
// pages a working checkpoint thread is only asked, and without one a passive checkpoint runs here;
// at 4096 the write itself waits for a full one.
int SqliteStore::walHook(void* self, sqlite3* db, const char*, int pages) {
    auto* store = static_cast<SqliteStore*>(self);
    const bool thread = store->checkpointer_ && store->checkpointer_->ok();
    if (pages >= kWalHardLimitPages) {
        // The backstop: waits for a checkpoint of the thread in progress (it holds the
        // checkpoint lock, which SQLite does not wait for), then copies the rest and waits
        // until the next write can restart the WAL.
        if (thread) store->checkpointer_->waitIdle();
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    } else if (pages >= kCheckpointPages && !thread) {
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kCheckpointPages) {
        // Asked after every write until the WAL restarts (a WAL restarts only once it is copied
        // whole); the thread pauses between checkpoints, so a writer that never stops does not
        // keep it syncing without end.
        store->checkpointer_->request();
    }
    // An error returned here would make the statement that has just committed report failure, so
    // the checkpoint's outcome is not passed on.
    return SQLITE_OK;
}

int SqliteStore::checkpoints() const {
    return checkpointer_ ? checkpointer_->completed() : 0;
}

// BEGIN IMMEDIATE takes the write lock at the start, so a busy file shows up before the first row
// of a batch is written.
bool SqliteStore::prepare() {
    return sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &rollback_, nullptr) == SQLITE_OK;
}

void SqliteStore::closeFile() {
    // Ours must be the last connection, so that closing checkpoints and removes the WAL.
    checkpointer_.reset();
    // Statements go before the connection: sqlite3_close_v2() puts off the real close while one is
    // still open. Finalizing a null pointer does nothing, so this also works after a partial or
    // read-only open.
    for (sqlite3_stmt** st : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::moveAside(const std::string& why) {
    std::string base = path_ + ".damaged-" + timeStamp();
    std::string target = base;
    // If the name with the time stamp is taken, "-2", "-3" and so on are tried, so an earlier
    // damaged file is not overwritten.
    for (int n = 2; fileExists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        say("saved progress: " + inQuotes(path_) + " cannot be read (" + why + ") and cannot be moved aside (" +
            ec.message() + "); progress is kept in memory only and the file is left as it is");
        return;
    }
    for (const char* suffix : kCompanions) {
        if (!fileExists(path_ + suffix)) continue;
        fs::rename(path_ + suffix, target + suffix, ec);
        if (ec) fs::remove(path_ + suffix, ec);  // a stale journal must not meet the fresh file
    }
    // Set only once the rename has worked; the constructor takes a non-empty name as leave to
    // create a fresh file at path_.
    movedAside_ = target;
    say("saved progress: " + inQuotes(path_) + " could not be read (" + why + "); moved it aside to " +
        inQuotes(target) + " and started with fresh progress");
}

bool SqliteStore::writeOne(const std::string& key, const StoredValue& value) {
    sqlite3_reset(upsert_);
    // SQLITE_STATIC means SQLite reads the caller's bytes without copying them. They have to stay
    // unchanged until the step is done, and the bindings are cleared before returning so that no
    // pointer to them remains.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (value.type) {
        case StoredValue::Type::Int:
            sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 3, value.i);
            break;
        case StoredValue::Type::Float:
            sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
            if (std::isnan(value.f))
                sqlite3_bind_null(upsert_, 3);
            else
                sqlite3_bind_double(upsert_, 3, static_cast<double>(value.f));
            break;
        case StoredValue::Type::String:
            sqlite3_bind_text(upsert_, 2, "string", 6, SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 3, value.s.data(), static_cast<int>(value.s.size()), SQLITE_STATIC);
            break;
    }
    int rc = sqlite3_step(upsert_);
    // The failure is noted before the reset on the next line.
    if (rc != SQLITE_DONE) noteFailure();
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

void SqliteStore::noteFailure() {
    // Before any reset or rollback, which would leave codes of their own.
    lastRc_ = sqlite3_extended_errcode(db_);
    lastErrno_ = sqlite3_system_errno(db_);
    lastMessage_ = sqlite3_errmsg(db_);
    if (lastErrno_ == 0 && (lastRc_ & 0xff) == SQLITE_IOERR) lastErrno_ = writeErrno(path_);
}

// Writes the pending keys with their values from saved_, as one unit: after a failure none of them
// counts as written and pending_ is left for flush() to keep. Several keys share one transaction.
bool SqliteStore::writePending() {
    auto find = [this](const std::string& key) -> const StoredValue* {
        auto it = saved_.find(key);
        return it == saved_.end() ? nullptr : &it->second;
    };
    // A single statement is a transaction of its own, so one key needs no BEGIN and COMMIT.
    if (pending_.size() == 1) {
        const StoredValue* v = find(*pending_.begin());
        return v && writeOne(*pending_.begin(), *v);
    }
    auto run = [this](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) noteFailure();
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    if (!run(begin_)) return false;
    for (const auto& key : pending_) {
        const StoredValue* v = find(key);
        if (v && !writeOne(key, *v)) {
            // Some errors, a full disk among them, can make SQLite roll back by itself. The
            // ROLLBACK below then fails and notes its own error, so the first one is kept and put
            // back for the report.
            const int rc = lastRc_, sysErrno = lastErrno_;
            const std::string message = lastMessage_;
            run(rollback_);
            lastRc_ = rc;
            lastErrno_ = sysErrno;
            lastMessage_ = message;
            return false;
        }
    }
    if (run(commit_)) return true;
    // A COMMIT refused as busy leaves the transaction open. Without the rollback the next BEGIN
    // would fail.
    const int rc = lastRc_, sysErrno = lastErrno_;
    const std::string message = lastMessage_;
    run(rollback_);
    lastRc_ = rc;
    lastErrno_ = sysErrno;
    lastMessage_ = message;
    return false;
}

// True when db_ is ready for writing. An open connection is checked for a file removed or renamed
// under it, since writes would otherwise go on into a file that path_ no longer names. After that,
// or after an earlier failed attempt, a new file is made at path_ if nothing stands there.
bool SqliteStore::reconnectIfMoved() {
    if (db_) {
        int moved = 0;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return true;
        say("saved progress: " + inQuotes(path_) + " was removed or moved while the game was running");
        closeFile();
    } else if (!everOpened_) {
        return openLate();
    }
    // Write a new file only where none stands: one we have not loaded holds progress we do not know.
    if (fileExists(path_)) return false;
    std::string why;
    if (openFile(OpenMode::Create, why) != OpenResult::Ok) {
        closeFile();
        return false;
    }
    // The new file is empty, so the whole memory copy becomes pending, not just the latest change.
    // The writePending() that follows in flush() writes it in one transaction.
    for (const auto& entry : saved_) pending_.insert(entry.first);
    say("saved progress: wrote " + inQuotes(path_) + " again from the progress in memory");
    return true;
}

namespace {

bool sameValue(const StoredValue& a, const StoredValue& b) {
    // NaN is not equal to itself. Without this case a file holding one would never match the
    // memory copy, and openLate() would refuse it each time.
    if (a.type == StoredValue::Type::Float && b.type == a.type && std::isnan(a.f) && std::isnan(b.f)) return true;
    return a == b;
}

}  // namespace

// Handles a file that could not be opened for writing at start. Nothing has been committed in this
// run yet, so the keys changed since then are all still in pending_.
bool SqliteStore::openLate() {
    std::string why;
    lateRows_.clear();
    if (openFile(OpenMode::Late, why) != OpenResult::Ok) {
        closeFile();
        return false;
    }
    // Written only over what the player was shown at start: apart from this run's writes the
    // file must hold exactly the rest of the memory copy.
    bool same = true;
    // Both directions are checked. With a pending and b=5 in memory, a file with a=1 and b=5 is
    // accepted and a is then overwritten. A file with b=6, without b, or with a further key c is
    // refused.
    for (const auto& [key, value] : lateRows_)
        if (!pending_.count(key)) {
            auto it = saved_.find(key);
            same = same && it != saved_.end() && sameValue(it->second, value);
        }
    for (const auto& [key, value] : saved_)
        if (!pending_.count(key)) same = same && lateRows_.count(key);
    lateRows_.clear();
    if (!same) {
        closeFile();
        // Each later flush tries the file again, so the line is logged only the first time.
        if (!lateRefused_)
            say("saved progress: " + inQuotes(path_) +
                " opens now, but holds progress this game did not read at start; it is left as it is");
        lateRefused_ = true;
        lastRc_ = SQLITE_CANTOPEN;
        lastErrno_ = 0;
        return false;
    }
    everOpened_ = true;
    say("saved progress: " + inQuotes(path_) + " can be opened now");
    return true;
}

void SqliteStore::persist(const std::string& key, const StoredValue& value) {
    submit({{key, value}}, inQuotes(key));
}

// The keys go out in one flush, and so in one transaction when there are several. `keys` must not
// be empty because its first entry names the batch in the log. A key without a value is left out
// of the write but still counted in that text.
void SqliteStore::persistBatch(const std::vector<std::string>& keys) {
    std::vector<std::pair<std::string, StoredValue>> entries;
    for (const auto& key : keys)
        if (const StoredValue* v = find(key)) entries.emplace_back(key, *v);
    submit(std::move(entries),
           inQuotes(keys.front()) +
               (keys.size() > 1 ? " and " + std::to_string(keys.size() - 1) + " more keys written with it" : ""));
}

// Tries the whole pending set, not just the change named by `what`, which serves only the log
// line. The log gets one line when writing starts to fail and one when it works again, while
// reportProblem() is called at each failure with the current cause.
bool SqliteStore::flush(const std::string& what) {
    if (reconnectIfMoved() && writePending()) {
        pending_.clear();
        lastMessage_.clear();
        if (failing_) {
            say("saved progress: writing to " + inQuotes(path_) + " works again");
            reportRecovered("Progress is being saved again.");
        }
        failing_ = false;
        return true;
    }
    const std::string cause = causeOf(lastRc_, lastErrno_);
    if (!failing_) {
        std::string why = !db_ ? "the file is not open" : !lastMessage_.empty() ? lastMessage_ : sqlite3_errmsg(db_);
        if (lastErrno_ != 0) why += ": " + std::error_code(lastErrno_, std::generic_category()).message();
        say("saved progress: cannot write " + what + " to " + inQuotes(path_) + " (" + why +
            "); kept in memory and written again with the next change");
    }
    reportProblem(cause, reasonOf(cause), playerMessage(cause));
    failing_ = true;
    return false;
}

}  // namespace ml
