#include "backends/sqlite/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace ml {

namespace {
constexpr std::chrono::milliseconds kPause{5};
}  // namespace

WalCheckpointer::WalCheckpointer(const std::string& path) {
    // No CREATE: a checkpoint has nothing to do where the file is gone.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return;
    }
    // A checkpoint that meets the writer gives up at once (PASSIVE); it is asked again soon.
    sqlite3_busy_timeout(db_, 0);
    // A connection learns that the file is in WAL mode from its first read; until then a
    // checkpoint on it does nothing at all.
    if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (db_) sqlite3_close_v2(db_);
}

void WalCheckpointer::request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (wanted_) return;
        wanted_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
}

int WalCheckpointer::completed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return completed_;
}

void WalCheckpointer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stop_; });
        if (stop_) return;
        wanted_ = false;
        running_ = true;
        lock.unlock();
        int logFrames = 0, done = 0;
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done);
        lock.lock();
        running_ = false;
        idle_.notify_all();
        if (rc == SQLITE_OK && logFrames > 0 && done == logFrames) ++completed_;
        // At most one checkpoint (two syncs) per pause.
        wake_.wait_for(lock, kPause, [this] { return stop_; });
    }
}

}  // namespace ml
