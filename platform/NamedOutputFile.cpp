/*
 * Puts bytes under a name so that a half-written file does not take that name, by filling a
 * temporary file in the same folder first. write() runs check(), fills the temporary file, runs
 * check() again and renames, which may replace an existing target. writeNew() chooses a free name
 * itself and links the temporary file to it, or creates the name exclusively where links are not
 * supported. Failures are worded from errno and the temporary file is removed on the way out.
 */
#include "platform/NamedOutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ml {

namespace {

// "shot.png" gives ".", "/shot.png" gives "/" and "out/shot.png" gives "out", so the result can go
// straight to stat().
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads errno, so it has to be called before another system call can change it.
std::string systemError(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

}  // namespace

std::string NamedOutputFile::check(const std::string& path, const Options& options) {
    if (path.empty() || path.back() == '/') return "names a folder, not a file";
    struct stat target {};
    // lstat() looks at the link itself, where stat() would report the file behind it and the
    // symbolic link test could not match.
    if (lstat(path.c_str(), &target) == 0) {
        if (S_ISLNK(target.st_mode)) return "is a symbolic link; name the file itself";
        if (!S_ISREG(target.st_mode))
            return S_ISDIR(target.st_mode) ? "is a folder" : "is not a regular file (a device, FIFO or socket)";
        // Tested before `force`, so forcing cannot get past it. stat() follows links here, so a
        // guarded path that is a link protects the file it leads to; one that does not exist
        // matches nothing.
        for (const auto& g : options.guarded) {
            struct stat own {};
            if (stat(g.c_str(), &own) == 0 && own.st_dev == target.st_dev && own.st_ino == target.st_ino)
                return "is a file of the saved progress; name another file";
        }
        if (!options.force) return "exists already; add --force to replace it";
    } else if (errno != ENOENT) {
        return systemError("cannot be looked at");
    }
    struct stat folder {};
    if (stat(folderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return "is in a folder that does not exist";
    return {};
}

bool NamedOutputFile::write(const std::string& path, const std::string& bytes, const Options& options,
                            std::string& error) {
    error = check(path, options);
    if (!error.empty()) return false;
    // The temporary file shares the target's folder because rename() cannot move a file between
    // file systems.
    std::string tmpl = path + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());  // O_CREAT|O_EXCL, mode 0600: nothing planted is followed
    if (fd < 0) {
        error = systemError("cannot be written");
        return false;
    }
    fchmod(fd, 0644);  // as any file the player makes
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The data is flushed to disk before the rename, so that the new name does not come to stand
    // for contents still unwritten.
    const bool written = done == bytes.size() && fsync(fd) == 0;
    if (!written) error = systemError("cannot be written");
    if (close(fd) != 0 && written) error = systemError("cannot be written");
    if (!error.empty()) {
        unlink(tmpl.c_str());
        return false;
    }
    // Checked again just before the rename: what stands there now is what is replaced.
    error = check(path, options);
    // rename() swaps the name in one step: a reader opens either the old file or the finished one.
    if (error.empty() && rename(tmpl.c_str(), path.c_str()) != 0) error = systemError("cannot be written");
    if (!error.empty()) {
        unlink(tmpl.c_str());
        return false;
    }
    return true;
}

std::string NamedOutputFile::writeNew(const std::string& folder, const std::string& stem, const std::string& ext,
                                      const std::string& bytes, std::string& error) {
    struct stat dir {};
    if (lstat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) {
        error = "is not a folder";
        return {};
    }
    // A folder anyone may write to (a shared one like /tmp too) is no place for the player's files.
    if (dir.st_mode & S_IWOTH) {
        error = "is writable by everyone";
        return {};
    }
    // It lies in the same folder because a hard link cannot cross file systems; the leading dot
    // keeps it out of ordinary listings.
    std::string tmpl = folder + "/." + stem + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        error = systemError("cannot be written");
        return {};
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool whole = done == bytes.size() && fchmod(fd, 0644) == 0;
    if (!whole) error = systemError("cannot be written");
    if (close(fd) != 0 && whole) error = systemError("cannot be written");
    std::string made;
    for (int i = 1; error.empty() && i < 1000; ++i) {
        // For stem "shot" and ext ".png" the tries are shot.png, shot-2.png, shot-3.png and so on
        // up to shot-999.png.
        const std::string path = folder + "/" + stem + (i == 1 ? "" : "-" + std::to_string(i)) + ext;
        if (link(tmpl.c_str(), path.c_str()) == 0) {
            made = path;
            break;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP) {
            // A file system without hard links: the name is taken with O_EXCL instead.
            const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (out < 0 && errno == EEXIST) continue;
            if (out < 0) {
                error = systemError("cannot be written");
                break;
            }
            std::size_t put = 0;
            while (put < bytes.size()) {
                const ssize_t n = ::write(out, bytes.data() + put, bytes.size() - put);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                put += static_cast<std::size_t>(n);
            }
            // Here the bytes go directly under the final name, so an incomplete file has to be
            // deleted again.
            if (close(out) != 0 || put != bytes.size()) {
                unlink(path.c_str());
                error = systemError("cannot be written");
                break;
            }
            made = path;
            break;
        }
        error = systemError("cannot be written");
    }
    if (made.empty() && error.empty()) error = "has a thousand pictures of that name already";
    // After a successful link the file has two names, and removing this one leaves the data under
    // the other.
    unlink(tmpl.c_str());
    return made;
}

}  // namespace ml
