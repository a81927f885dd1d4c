#pragma once
// Runs the WAL checkpoint of a store's file on a thread of its own, with its own
// connection, so that no write on the main loop pays for copying the WAL back
// into the database (4 to 50 ms once every thousand pages when done inline).
//
// request() never waits; checkpoints run at most one per 5 ms, so that a writer
// that never pauses does not keep the thread syncing. The connection is opened at
// construction, on the file the store has just opened, so that a later checkpoint
// never touches another file that took the same name. Destroying it waits for a
// checkpoint in progress.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace ml {

class WalCheckpointer {
public:
    // `ok()` is false when the file could not be opened a second time.
    explicit WalCheckpointer(const std::string& path);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool ok() const { return db_ != nullptr; }
    void request();
    // Returns once no checkpoint of the thread is running (the next one waits its pause).
    void waitIdle();
    // Checkpoints run to their end so far (for tests).
    int completed() const;

private:
    void run();
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stop_ = false;
    bool running_ = false;
    std::condition_variable idle_;
    int completed_ = 0;
    std::thread thread_;
};

}  // namespace ml
