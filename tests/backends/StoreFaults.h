#pragma once
// Ways to make a store's file stop taking writes while it is open, for the
// failing-store tests: an immutable file, a read-only or full filesystem (small
// tmpfs mounts, which need root), and ENOSPC injected into SQLite's own writes.
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace ml::test {

// FS_IOC_SETFLAGS with or without FS_IMMUTABLE_FL (chattr +i / -i). False where not allowed.
inline bool setImmutable(const std::string& path, bool on) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// A tmpfs of `size` mounted on `dir` for the life of the object.
struct SmallDisk {
    std::string dir;
    bool mounted = false;
    SmallDisk(const std::string& d, const char* size) : dir(d) {
        std::filesystem::create_directories(dir);
        mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted) umount2(dir.c_str(), MNT_DETACH);
    }
    bool setReadOnly(bool ro) {
        return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | (ro ? MS_RDONLY : 0), nullptr) == 0;
    }
    // Writes a filler file until the disk is full.
    void fill() {
        std::ofstream out(dir + "/filler", std::ios::binary);
        std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
    }
    void unfill() { std::filesystem::remove(dir + "/filler"); }
};

// While one lives, every write(2)/pwrite(2) SQLite's unix VFS makes fails with ENOSPC, or
// only the next `calls` of them (a disk that was full for a moment).
class InjectedEnospc {
public:
    explicit InjectedEnospc(int calls = -1) {
        left() = calls;
        vfs_ = sqlite3_vfs_find(nullptr);
        for (const char* name : kCalls) {
            Saved& s = saved(name);
            s.original = vfs_->xGetSystemCall(vfs_, name);
        }
        vfs_->xSetSystemCall(vfs_, "write", reinterpret_cast<sqlite3_syscall_ptr>(&failWrite));
        vfs_->xSetSystemCall(vfs_, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&failPwrite));
        vfs_->xSetSystemCall(vfs_, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&failPwrite));
    }
    ~InjectedEnospc() {
        for (const char* name : kCalls) vfs_->xSetSystemCall(vfs_, name, saved(name).original);
    }

private:
    static constexpr const char* kCalls[] = {"write", "pwrite", "pwrite64"};
    struct Saved {
        sqlite3_syscall_ptr original = nullptr;
    };
    static Saved& saved(const std::string& name) {
        static Saved w, p, p64;
        return name == "write" ? w : name == "pwrite" ? p : p64;
    }
    static int& left() {
        static int n = -1;
        return n;
    }
    // Whether this call fails; the ones after the count go through.
    static bool failNow() {
        if (left() == 0) return false;
        if (left() > 0) --left();
        errno = ENOSPC;
        return true;
    }
    using Write = ssize_t (*)(int, const void*, size_t);
    using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
    static ssize_t failWrite(int fd, const void* p, size_t n) {
        return failNow() ? -1 : reinterpret_cast<Write>(saved("write").original)(fd, p, n);
    }
    static ssize_t failPwrite(int fd, const void* p, size_t n, off_t at) {
        return failNow() ? -1 : reinterpret_cast<Pwrite>(saved("pwrite").original)(fd, p, n, at);
    }
    sqlite3_vfs* vfs_ = nullptr;
};

}  // namespace ml::test
