/*
 * Keeps key and value records in a locked file, by default on a memory file system, so that they
 * outlive the process that wrote them. The constructor finds, locks and labels the file, recover()
 * reads the whole records back and cuts off a damaged tail, append() adds a record at size_, and
 * clear() cuts the log down to its header. recover() belongs before the first append(), because
 * until then size_ may count a torn tail. While fd_ is -1 the log is unusable, and these calls
 * return false or an empty list.
 */
#include "backends/sqlite/PendingLog.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ml {

namespace {

constexpr char kMagic[8] = {'M', 'L', 'P', 'E', 'N', 'D', '1', '\n'};
constexpr std::uint32_t kRecordMagic = 0x4d4c5052;

// The result names the log file and guards its records, so other constants would leave existing
// logs unfound.
std::uint64_t fnv1a(const char* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(p[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// Lowest byte first whatever the machine: 258 gives 02 01 00 00.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

void put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Reads from a byte string, remembering whether it ran past the end.
struct Reader {
    const std::string& s;
    std::size_t at = 0;
    bool bad = false;
    // at never passes s.size(), so the subtraction cannot wrap. bad is never reset: after one
    // overrun the later reads fail too, and a caller may check once after several reads.
    bool need(std::size_t n) {
        if (s.size() - at < n) bad = true;
        return !bad;
    }
    std::uint64_t num(int bytes) {
        if (!need(static_cast<std::size_t>(bytes))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
        at += static_cast<std::size_t>(bytes);
        return v;
    }
    std::string bytes(std::size_t n) {
        if (!need(n)) return {};
        std::string out = s.substr(at, n);
        at += n;
        return out;
    }
};

// A record is a 16 byte head (mark, payload length, payload hash) and the payload: an entry count,
// then key length, key, type byte and value for each entry. One Int under "lap" takes 4 + 4 + 3 +
// 1 + 4 = 16 payload bytes, 32 in all.
std::string encode(const PendingLog::Record& record) {
    std::string payload;
    put32(payload, static_cast<std::uint32_t>(record.size()));
    for (const auto& [key, value] : record) {
        put32(payload, static_cast<std::uint32_t>(key.size()));
        payload += key;
        payload += static_cast<char>(value.type);
        switch (value.type) {
            case StoredValue::Type::Int:
                put32(payload, static_cast<std::uint32_t>(value.i));
                break;
            case StoredValue::Type::Float: {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &value.f, sizeof bits);
                put32(payload, bits);
                break;
            }
            case StoredValue::Type::String:
                put32(payload, static_cast<std::uint32_t>(value.s.size()));
                payload += value.s;
                break;
        }
    }
    std::string out;
    put32(out, kRecordMagic);
    put32(out, static_cast<std::uint32_t>(payload.size()));
    put64(out, fnv1a(payload.data(), payload.size()));
    return out + payload;
}

// A count larger than the payload can hold ends at the first overrun. On false, out may already
// hold some entries, so the caller must drop it.
bool decode(const std::string& payload, PendingLog::Record& out) {
    Reader r{payload};
    const std::uint64_t count = r.num(4);
    for (std::uint64_t i = 0; i < count && !r.bad; ++i) {
        std::string key = r.bytes(r.num(4));
        const std::uint64_t type = r.num(1);
        StoredValue v;
        if (type == static_cast<std::uint64_t>(StoredValue::Type::Int)) {
            v = StoredValue::ofInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(r.num(4))));
        } else if (type == static_cast<std::uint64_t>(StoredValue::Type::Float)) {
            const auto bits = static_cast<std::uint32_t>(r.num(4));
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            v = StoredValue::ofFloat(f);
        } else if (type == static_cast<std::uint64_t>(StoredValue::Type::String)) {
            v = StoredValue::ofString(r.bytes(r.num(4)));
        } else {
            return false;
        }
        out.emplace_back(std::move(key), std::move(v));
    }
    // Bytes left over mean that count and content disagree, so the record is refused.
    return !r.bad && r.at == payload.size();
}

bool onTmpfs(const std::string& folder) {
    struct statfs fs {};
    if (statfs(folder.c_str(), &fs) != 0) return false;
    return (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC) && access(folder.c_str(), W_OK) == 0;
}

std::string hex(std::uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the right, keeping leading zeros: 255 gives fourteen zeros and then ff.
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = digits[v & 0xf];
    return out;
}

bool writeAll(int fd, const std::string& bytes, std::int64_t at) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pwrite may take only part of the bytes; the next round offers the rest from where it
        // stopped.
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at) + done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string readAll(int fd) {
    std::string out;
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
    return out;
}

}  // namespace

std::string PendingLog::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative path would depend on the working directory, so it is passed over.
    if (runtime && runtime[0] == '/' && onTmpfs(runtime)) return runtime;
    if (onTmpfs("/dev/shm")) return "/dev/shm";
    return {};
}

PendingLog::PendingLog(const std::string& dbPath, const std::string& folder) {
    std::error_code ec;
    // The path is hashed for the file name and stored in the header, so spellings must agree:
    // "a/../save.db" and "save.db" come out alike.
    dbPath_ = std::filesystem::absolute(dbPath, ec).lexically_normal().string();
    if (ec) return;
    const std::string where = folder.empty() ? defaultFolder() : folder;
    if (where.empty()) return;
    path_ = (std::filesystem::path(where) / ("mainline-pending-" + hex(fnv1a(dbPath_.data(), dbPath_.size())) + ".log"))
                .string();
    // The lock is taken on the file the name points to once it is held: a log removed
    // by a closing store between our open and our lock is opened again.
    for (int attempt = 0; attempt < 3 && fd_ < 0; ++attempt) {
        // O_CLOEXEC keeps the descriptor, and the lock tied to it, out of programs started later.
        // O_NOFOLLOW refuses a symbolic link at this name.
        const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // another process has this profile open
            close(fd);
            return;
        }
        struct stat byFd {
        }, byName{};
        // Equal device and inode mean the name still leads to the locked file; otherwise the next
        // attempt opens the name afresh.
        if (fstat(fd, &byFd) == 0 && stat(path_.c_str(), &byName) == 0 && byFd.st_ino == byName.st_ino &&
            byFd.st_dev == byName.st_dev && S_ISREG(byFd.st_mode)) {
            fd_ = fd;
            size_ = byFd.st_size;
        } else {
            close(fd);
        }
    }
    if (fd_ < 0) return;

    std::string header(kMagic, sizeof kMagic);
    put32(header, static_cast<std::uint32_t>(dbPath_.size()));
    header += dbPath_;
    // The first record starts here: a 20 byte path gives 8 + 4 + 20 = 32.
    headerSize_ = static_cast<std::int64_t>(header.size());
    const std::string found = readAll(fd_);
    if (found.empty() || found.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
        // New, or cut short before its header was whole: nothing in it was ever returned from.
        if (!writeHeader()) {
            close(fd_);
            fd_ = -1;
        }
        return;
    }
    if (found.compare(0, header.size(), header) != 0) {
        // The log of another save file whose name hashes alike: leave it to its owner.
        close(fd_);
        fd_ = -1;
    }
}

// Closing releases the lock but leaves the file, so that a later open can recover its records.
PendingLog::~PendingLog() {
    if (fd_ >= 0) close(fd_);
}

// Needs headerSize_ to be set already, as size_ is taken from it.
bool PendingLog::writeHeader() {
    std::string header(kMagic, sizeof kMagic);
    put32(header, static_cast<std::uint32_t>(dbPath_.size()));
    header += dbPath_;
    if (ftruncate(fd_, 0) != 0 || !writeAll(fd_, header, 0)) return false;
    size_ = headerSize_;
    return true;
}

// Stops at the first record whose mark, length, hash or decoding fails, since the start of the
// next one can no longer be relied on. With a 32 byte header, one 32 byte record and 10 torn
// bytes, whole ends at 64 and the file is cut from 74 to 64.
std::vector<PendingLog::Record> PendingLog::recover() {
    std::vector<Record> out;
    if (fd_ < 0) return out;
    const std::string all = readAll(fd_);
    Reader r{all, static_cast<std::size_t>(headerSize_)};
    std::size_t whole = r.at;
    while (r.at < all.size()) {
        if (r.num(4) != kRecordMagic) break;
        const std::uint64_t length = r.num(4);
        const std::uint64_t sum = r.num(8);
        const std::string payload = r.bytes(length);
        if (r.bad || fnv1a(payload.data(), payload.size()) != sum) break;
        Record record;
        if (!decode(payload, record)) break;
        out.push_back(std::move(record));
        whole = r.at;
    }
    if (whole < all.size() && ftruncate(fd_, static_cast<off_t>(whole)) != 0) {
        // Records appended behind a tail that stays would be out of reach of the next recover(),
        // so the log closes; those already read are still returned.
        close(fd_);
        fd_ = -1;
        return out;
    }
    size_ = static_cast<std::int64_t>(whole);
    return out;
}

bool PendingLog::append(const Record& record) {
    if (fd_ < 0) return false;
    const std::string bytes = encode(record);
    // size_ moves only once every byte is written, so after a failure it still marks the end of
    // the last whole record.
    if (writeAll(fd_, bytes, size_)) {
        size_ += static_cast<std::int64_t>(bytes.size());
        return true;
    }
    // A partial record must not stay in front of later ones.
    if (ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        close(fd_);
        fd_ = -1;
    }
    return false;
}

bool PendingLog::clear() {
    if (fd_ < 0) return false;
    if (size_ == headerSize_) return true;
    // The header stays, so the file keeps its owner's path and the next record goes straight
    // behind it.
    if (ftruncate(fd_, static_cast<off_t>(headerSize_)) != 0) return false;
    size_ = headerSize_;
    return true;
}

void PendingLog::remove() {
    if (fd_ < 0) return;
    // Closing first would let another process lock this file and then lose its name to the unlink.
    unlink(path_.c_str());  // while locked: an opener that raced us sees another file and opens again
    close(fd_);
    fd_ = -1;
}

}  // namespace ml
