/*
 * Loads a whole regular file into a string, checking type and size through the open descriptor, so
 * that the checks concern the very file that is read. The text comes back in the optional and the
 * reason for a failure in `error`, which must be empty on entry because text left there counts as
 * a failure.
 */
#include "platform/NamedInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ml {

std::optional<std::string> NamedInputFile::read(const std::string& path, std::size_t maxBytes, std::string& error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    if (fstat(fd, &st) != 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file (a device, FIFO or socket)";
    } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        error = "is " + std::to_string(st.st_size) + " bytes long, more than the " + std::to_string(maxBytes) +
                " such a file may have";
    } else {
        std::string bytes;
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);  // one more: a file that grew is noticed
        std::size_t got = 0;
        // With maxBytes 10 and a 4-byte file the buffer has 5 bytes: 4 arrive, the next read
        // returns 0 and the loop ends. Had the file grown to fill all 5, the buffer would become
        // min(11, 10) = 10 and reading would go on.
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n < 0) error = std::string("cannot be read (") + std::strerror(errno) + ")";
                break;
            }
            got += static_cast<std::size_t>(n);
            if (got == bytes.size()) {
                if (got > maxBytes) {
                    error = "grew past the " + std::to_string(maxBytes) + " bytes such a file may have while read";
                    break;
                }
                bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
            }
        }
        // An empty file succeeds with an empty string, not with nullopt.
        if (error.empty()) {
            bytes.resize(got);
            text = std::move(bytes);
        }
    }
    close(fd);
    return text;
}

}  // namespace ml
