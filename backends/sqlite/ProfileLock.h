#pragma once
// One game at a time on a profile: an exclusive flock on `progress.lock` in the
// profile folder, held for the life of the object (the kernel drops it with the
// process, so a killed game leaves no stale lock). Two games on one profile would
// each write from their own copy and undo each other's progress.
#include <string>

namespace ml {

class ProfileLock {
public:
    static constexpr const char* kFileName = "progress.lock";
    enum class State { Held, InUse, Unavailable };

    // Takes the lock of `profileDir`, without waiting. Unavailable: the lock file cannot
    // be made (a read-only folder, say), where the store cannot write either.
    explicit ProfileLock(const std::string& profileDir);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    State state() const { return state_; }
    const std::string& path() const { return path_; }
    // True while some process holds the lock of `profileDir` (a game is running on it).
    static bool heldElsewhere(const std::string& profileDir);

private:
    std::string path_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace ml
