#include "backends/sqlite/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace ml {

namespace {

int openLockFile(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a FIFO or a device is nobody's lock
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

ProfileLock::ProfileLock(const std::string& profileDir)
    : path_((std::filesystem::path(profileDir) / kFileName).string()) {
    fd_ = openLockFile(path_, O_RDWR | O_CREAT);
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    close(fd_);
    fd_ = -1;
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) close(fd_);  // closing drops the lock
}

bool ProfileLock::heldElsewhere(const std::string& profileDir) {
    const int fd = openLockFile((std::filesystem::path(profileDir) / kFileName).string(), O_RDONLY);
    if (fd < 0) return false;  // no lock file: no game has run here since it was made
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

}  // namespace ml
