#pragma once
// The writes a store has returned from but not yet committed to its file, kept
// in a small file in memory (tmpfs: $XDG_RUNTIME_DIR or /dev/shm) so that they
// outlive the process: a write handed to the store's writer thread is appended
// here before setX() returns, and a killed game finds it again at the next start.
//
// Each append is one record, a whole write or a whole batch, with a checksum: a
// record cut short by a kill was never returned from and is ignored. Records are
// kept in the order written; replaying all of them over the file gives the
// latest value of every key, whatever part of them had already been committed.
//
// One log per save file (its name comes from the file's absolute path, which the
// log also holds), locked for the life of the store: a second process on the same
// profile gets no log and writes synchronously. Where no tmpfs can be used the
// store has no log either.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

namespace ml {

class PendingLog {
public:
    using Entry = std::pair<std::string, StoredValue>;
    using Record = std::vector<Entry>;

    // Opens (or creates) and locks the log of the save file `dbPath`. `folder` overrides
    // where logs are kept (tests); empty means $XDG_RUNTIME_DIR, then /dev/shm.
    explicit PendingLog(const std::string& dbPath, const std::string& folder = {});
    ~PendingLog();
    PendingLog(const PendingLog&) = delete;
    PendingLog& operator=(const PendingLog&) = delete;

    bool ok() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // True while the log holds records.
    bool holdsRecords() const { return size_ > headerSize_; }
    // Bytes of records held.
    std::int64_t recordBytes() const { return size_ - headerSize_; }
    // The whole records in the log, oldest first. Reading stops at the first damaged
    // record, which is cut off with everything after it (later appends must follow whole ones).
    std::vector<Record> recover();
    // False when the record could not be written whole (the log is then of no use).
    bool append(const Record& record);
    // Drops every record (all of them are in the save file now).
    bool clear();
    // Removes the log file (the store is closing with nothing pending).
    void remove();

    // Where logs go by default, or empty when no tmpfs can be used.
    static std::string defaultFolder();

private:
    bool writeHeader();
    std::string dbPath_;
    std::string path_;
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t headerSize_ = 0;
};

}  // namespace ml
