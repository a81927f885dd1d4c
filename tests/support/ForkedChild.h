#pragma once
// A child process for the kill tests: it runs `body` (which reports whole numbers
// on a pipe as it goes and never returns), the test kills it when it likes, and
// reads back what the child had reported before it died.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <vector>

namespace ml::test {

class ForkedChild {
public:
    // `body(report)`: report(n) tells the test a number; the child ends with _exit.
    using Report = std::function<void(std::int32_t)>;
    explicit ForkedChild(const std::function<void(const Report&)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int fd = fds[1];
            body([fd](std::int32_t n) {
                if (::write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
            });
            _exit(0);
        }
        close(fds[1]);
        readFd_ = fds[0];
    }
    ~ForkedChild() {
        if (pid_ > 0 && status_ < 0) killAndWait(SIGKILL);
        if (readFd_ >= 0) close(readFd_);
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    bool started() const { return pid_ > 0; }
    // Sends `sig` and waits for the child; returns its wait status.
    int killAndWait(int sig) {
        if (pid_ <= 0) return -1;
        kill(pid_, sig);
        return wait();
    }
    // Waits for the child to end by itself; returns its wait status.
    int wait() {
        if (status_ < 0 && pid_ > 0) {
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            status_ = status;
        }
        return status_;
    }
    // Waits until the child reports once more; false when it ended first.
    bool nextReport(std::int32_t& n) {
        const bool got = ::read(readFd_, &n, sizeof n) == static_cast<ssize_t>(sizeof n);
        if (got) reports_.push_back(n);
        return got;
    }
    // Everything reported, once the child is gone.
    const std::vector<std::int32_t>& reports() {
        std::int32_t n = 0;
        while (nextReport(n)) {
        }
        return reports_;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    int status_ = -1;
    std::vector<std::int32_t> reports_;
};

}  // namespace ml::test
