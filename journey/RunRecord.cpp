/*
 * Packs a recorded run into a compact byte string, reads it back with every field checked, and
 * wraps both in base64 for use as text. The bytes are a magic, a version, the header fields, the
 * speed steps, the turn steps and a checksum. encode() and decode() must keep the same field
 * order, and steps are stored as differences from the one before. decode() reports a failure as an
 * empty optional with a phrase in error that begins with a verb, ready to follow the name of the
 * source. speedAt() and flagsAt() look a moment up in the steps.
 */
#include "journey/RunRecord.h"

#include <algorithm>
#include <array>

namespace ml {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'M', 'L', 'R', 'N'};
constexpr std::uint32_t kMaxEndMs = 24u * 3600u * 1000u;
constexpr int kMaxSpeed = 1000;
constexpr std::uint64_t kJourneyKeyLength = 24;  // as world/levels/LevelContentKey.h makes them

// The common reflected CRC-32, bit by bit without a table. Subtracting the low bit from 0 gives a
// mask of all ones or all zeros, so the polynomial is applied only when that bit is set.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Seven bits a byte, lowest first, with the top bit set on all but the last byte. 300 becomes AC
// 02, and values below 128 take one byte.
void putVar(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) {
    // An odd value has a negative origin, and the minus turns its low bit into a mask that flips
    // all bits: 19 gives 9, then -10.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Walks the bytes from just after the version up to end, which leaves the checksum out. It holds a
// reference, so the vector must outlive it. A failed read fills error and returns false.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& b, std::size_t end) : b_(b), end_(end) {}
    bool var(std::uint64_t& v, const char* what, std::string& error) {
        v = 0;
        // Shifts of 0 to 63 allow ten bytes at most, so a chain of continuation bits cannot shift
        // past the width of the value.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= end_) return fail(std::string("ends inside ") + what, error);
            std::uint8_t byte = b_[at_++];
            v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return true;
        }
        return fail(std::string("has an overlong number for ") + what, error);
    }
    bool byte(std::uint8_t& v, const char* what, std::string& error) {
        if (at_ >= end_) return fail(std::string("ends inside ") + what, error);
        v = b_[at_++];
        return true;
    }
    std::size_t at() const { return at_; }

private:
    bool fail(const std::string& msg, std::string& error) {
        error = msg + " at byte " + std::to_string(at_);
        return false;
    }
    const std::vector<std::uint8_t>& b_;
    std::size_t end_;
    std::size_t at_ = kMagic.size() + 1;
};

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int b64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// The steps must be in time order, because the search stops at the first later one. A step counts
// from its own millisecond on, and before the first step the speed is 0. flagsAt() follows the
// same rule.
int RunRecord::speedAt(std::uint32_t ms) const {
    int s = 0;
    for (const SpeedStep& st : speeds) {
        if (st.atMs > ms) break;
        s = st.speed;
    }
    return s;
}

std::uint8_t RunRecord::flagsAt(std::uint32_t ms) const {
    std::uint8_t f = 0;
    for (const TurnStep& st : turns) {
        if (st.atMs > ms) break;
        f = st.flags;
    }
    return f;
}

std::uint8_t RunRecord::packFlags(const TurnFlags& f) {
    // This order is part of the stored format: R1 to R4 are bits 0 to 3, L1 to L4 bits 4 to 7. R2
    // with L1 gives 2 + 16 = 18. unpackFlags() must match it.
    const bool bits[] = {f.R1, f.R2, f.R3, f.R4, f.L1, f.L2, f.L3, f.L4};
    std::uint8_t v = 0;
    for (int i = 0; i < 8; ++i)
        if (bits[i]) v = static_cast<std::uint8_t>(v | (1u << i));
    return v;
}

TurnFlags RunRecord::unpackFlags(std::uint8_t v) {
    auto bit = [v](int i) { return (v >> i & 1u) != 0; };
    TurnFlags f;
    f.R1 = bit(0), f.R2 = bit(1), f.R3 = bit(2), f.R4 = bit(3);
    f.L1 = bit(4), f.L2 = bit(5), f.L3 = bit(6), f.L4 = bit(7);
    return f;
}

std::vector<std::uint8_t> RunRecord::encode() const {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    // A run without a journey key is written as version 2, which has no key field; decode()
    // expects a key from version 3 on.
    out.push_back(journeyKey.empty() ? std::uint8_t{2} : kVersion);
    // Negative numbers are written as 0, since the cast would otherwise turn them into huge
    // unsigned values.
    putVar(out, static_cast<std::uint64_t>(level < 0 ? 0 : level));
    putVar(out, static_cast<std::uint64_t>(trainType < 0 ? 0 : trainType));
    putVar(out, static_cast<std::uint64_t>(train < 0 ? 0 : train));
    putVar(out, static_cast<std::uint64_t>(difficulty < 0 ? 0 : difficulty));
    if (!journeyKey.empty()) {
        putVar(out, journeyKey.size());
        out.insert(out.end(), journeyKey.begin(), journeyKey.end());
    }
    putVar(out, completed ? 1 : 0);
    putVar(out, zigzag(accuracy));
    putVar(out, endMs);
    putVar(out, speeds.size());
    std::uint32_t t = 0;
    int s = 0;
    // The usual step, one up or one down, is its time alone with two bits of kind.
    for (const SpeedStep& st : speeds) {
        // The subtraction is unsigned, so the steps must not go back in time.
        const std::uint64_t dt = st.atMs - t;
        const int ds = st.speed - s;
        // The time moves up two bits to make room for the kind. After 250 ms, one up is written as
        // 1000 and one down as 1001. A jump from 10 to 0 is 1002 followed by 19, the zigzag form
        // of -10. An unchanged speed also goes the long way, with a 0.
        putVar(out, dt << 2 | (ds == 1 ? 0u : ds == -1 ? 1u : 2u));
        if (ds != 1 && ds != -1) putVar(out, zigzag(ds));
        t = st.atMs, s = st.speed;
    }
    putVar(out, turns.size());
    t = 0;
    for (const TurnStep& st : turns) {
        putVar(out, st.atMs - t);
        out.push_back(st.flags);
        t = st.atMs;
    }
    // The checksum covers everything before it, magic and version included, and follows lowest
    // byte first.
    std::uint32_t c = crc32(out.data(), out.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    // A run that is too long yields an empty vector, and toText() then yields an empty string, so
    // callers have to check for that.
    if (out.size() > kMaxBytes) return {};
    return out;
}

std::optional<RunRecord> RunRecord::decode(const std::vector<std::uint8_t>& b, std::string& error) {
    // Nine bytes is the least that holds magic, version and checksum. The size test comes first,
    // so the comparison and the subtraction for body below cannot run past the data.
    if (b.size() < kMagic.size() + 1 + 4 || !std::equal(kMagic.begin(), kMagic.end(), b.begin())) {
        error = "is not a recorded run (it does not start with MLRN)";
        return std::nullopt;
    }
    const std::uint8_t version = b[kMagic.size()];
    if (version < 1 || version > kVersion) {
        error = "is a recorded run of version " + std::to_string(b[kMagic.size()]) +
                "; this game reads versions 1 to " + std::to_string(kVersion);
        return std::nullopt;
    }
    if (b.size() > kMaxBytes) {
        error =
            "is " + std::to_string(b.size()) + " bytes long; a recorded run has at most " + std::to_string(kMaxBytes);
        return std::nullopt;
    }
    const std::size_t body = b.size() - 4;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(b[body + static_cast<std::size_t>(i)]) << (8 * i);
    // Checking this before the fields reports a damaged copy as damaged, not as some odd field
    // value.
    if (crc32(b.data(), body) != stored) {
        error = "is damaged (its checksum does not match)";
        return std::nullopt;
    }
    Reader r(b, body);
    RunRecord rec;
    std::uint64_t v = 0;
    auto bad = [&](const std::string& what) {
        error = what;
        return std::nullopt;
    };
    if (!r.var(v, "the journey", error)) return std::nullopt;
    // The range is tested on the full 64-bit value, before the cast to int could cut it down to
    // something plausible. The other fields follow the same pattern.
    if (v > 255) return bad("names journey " + std::to_string(v) + "; journeys are numbered 0 to 255");
    rec.level = static_cast<int>(v);
    if (!r.var(v, "the country", error)) return std::nullopt;
    if (v != 1 && v != 2) return bad("names country " + std::to_string(v) + "; it must be 1 (India) or 2 (Pakistan)");
    rec.trainType = static_cast<int>(v);
    if (!r.var(v, "the train", error)) return std::nullopt;
    bool india = rec.trainType == 1;
    if (v < (india ? 1u : 4u) || v > (india ? 3u : 6u))
        return bad("names train " + std::to_string(v) + ", not a train of " +
                   (india ? "India (1 to 3)" : "Pakistan (4 to 6)"));
    rec.train = static_cast<int>(v);
    // Version 1 has no difficulty, so the record keeps its default there.
    if (version >= 2) {
        if (!r.var(v, "the difficulty", error)) return std::nullopt;
        if (v > 2) return bad("names difficulty " + std::to_string(v) + "; it must be 0, 1 or 2");
        rec.difficulty = static_cast<int>(v);
    }
    if (version >= 3) {
        if (!r.var(v, "the journey key", error)) return std::nullopt;
        if (v != kJourneyKeyLength)
            return bad("has a journey key of " + std::to_string(v) + " characters; it has " +
                       std::to_string(kJourneyKeyLength));
        for (std::uint64_t i = 0; i < v; ++i) {
            std::uint8_t c = 0;
            if (!r.byte(c, "the journey key", error)) return std::nullopt;
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return bad("has a journey key that is not hex");
            rec.journeyKey += static_cast<char>(c);
        }
    }
    if (!r.var(v, "the outcome", error)) return std::nullopt;
    if (v > 1) return bad("has an outcome of " + std::to_string(v) + "; it must be 0 or 1");
    rec.completed = v == 1;
    if (!r.var(v, "the accuracy", error)) return std::nullopt;
    std::int64_t acc = unzigzag(v);
    if (acc < -10000 || acc > 100) return bad("has an accuracy of " + std::to_string(acc) + "; at most 100");
    rec.accuracy = static_cast<int>(acc);
    if (!r.var(v, "the length", error)) return std::nullopt;
    if (v > kMaxEndMs) return bad("lasts " + std::to_string(v) + " ms; a run lasts at most a day");
    rec.endMs = static_cast<std::uint32_t>(v);

    std::uint64_t n = 0;
    if (!r.var(n, "the speed count", error)) return std::nullopt;
    // Each step takes at least one byte, so a count above the body's size is refused before the
    // loop starts.
    if (n > body) return bad("claims " + std::to_string(n) + " speed steps in " + std::to_string(body) + " bytes");
    std::uint64_t t = 0;
    std::int64_t s = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (!r.var(v, "a speed step", error)) return std::nullopt;
        const std::uint64_t kind = v & 3u;
        // Capping the difference at one more than the longest run keeps the sum from wrapping
        // around, and a capped value still fails the test against endMs below.
        t += std::min<std::uint64_t>(v >> 2, kMaxEndMs + 1ull);
        if (t > rec.endMs) return bad("has speed step " + std::to_string(i) + " after the run's end");
        if (kind == 3) return bad("has speed step " + std::to_string(i) + " of an unknown kind");
        if (kind == 2) {
            if (!r.var(v, "a speed step", error)) return std::nullopt;
            // 2000 is the zigzag form of +1000 and 1999 that of -1000, so this limits a jump to
            // the full speed range in either direction before it is added.
            if (v > 2ull * kMaxSpeed) return bad("has a speed jump out of range at step " + std::to_string(i));
            s += unzigzag(v);
        } else {
            s += kind == 0 ? 1 : -1;
        }
        if (s < 0 || s > kMaxSpeed) return bad("has speed " + std::to_string(s) + " at step " + std::to_string(i));
        rec.speeds.push_back({static_cast<std::uint32_t>(t), static_cast<int>(s)});
    }
    if (!r.var(n, "the turn count", error)) return std::nullopt;
    if (n > body) return bad("claims " + std::to_string(n) + " turn steps in " + std::to_string(body) + " bytes");
    t = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (!r.var(v, "a turn step", error)) return std::nullopt;
        t += std::min<std::uint64_t>(v, kMaxEndMs + 1ull);
        if (t > rec.endMs) return bad("has turn step " + std::to_string(i) + " after the run's end");
        std::uint8_t f = 0;
        if (!r.byte(f, "a turn step", error)) return std::nullopt;
        rec.turns.push_back({static_cast<std::uint32_t>(t), f});
    }
    // Both lists must end exactly where the checksum begins; left-over bytes mean that the counts
    // and the data do not agree.
    if (r.at() != body) return bad("has " + std::to_string(body - r.at()) + " bytes too many before its checksum");
    return rec;
}

std::string RunRecord::toText() const {
    std::vector<std::uint8_t> b = encode();
    std::string out;
    out.reserve((b.size() + 2) / 3 * 4);
    // Three bytes become four characters of six bits. A short last group is filled with zero bits
    // and '=': the single byte 'M' would give "TQ==".
    for (std::size_t i = 0; i < b.size(); i += 3) {
        std::uint32_t v = static_cast<std::uint32_t>(b[i]) << 16;
        if (i + 1 < b.size()) v |= static_cast<std::uint32_t>(b[i + 1]) << 8;
        if (i + 2 < b.size()) v |= b[i + 2];
        out += kB64[v >> 18 & 63];
        out += kB64[v >> 12 & 63];
        out += i + 1 < b.size() ? kB64[v >> 6 & 63] : '=';
        out += i + 2 < b.size() ? kB64[v & 63] : '=';
    }
    return out;
}

std::optional<RunRecord> RunRecord::fromText(const std::string& text, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "is not base64 (its length is not a multiple of 4)";
        return std::nullopt;
    }
    std::vector<std::uint8_t> b;
    b.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + static_cast<std::size_t>(k)];
            bool last = i + 4 == text.size();
            // Padding is accepted only in the last group, as its fourth character or as its third
            // and fourth together; elsewhere '=' falls through to b64Value() and is refused as -1.
            if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                v[k] = 0;
                ++pad;
                continue;
            }
            v[k] = b64Value(c);
            if (v[k] < 0 || pad) {
                error = "is not base64 (character " + std::to_string(i + static_cast<std::size_t>(k)) + ")";
                return std::nullopt;
            }
        }
        std::uint32_t w = static_cast<std::uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
        b.push_back(static_cast<std::uint8_t>(w >> 16));
        // Each '=' stands for one byte less: one leaves two bytes of the group, two leave one.
        if (pad < 2) b.push_back(static_cast<std::uint8_t>(w >> 8));
        if (pad < 1) b.push_back(static_cast<std::uint8_t>(w));
    }
    // An empty text passes the loop without a step and is refused here, as decode() finds too few
    // bytes.
    return decode(b, error);
}

}  // namespace ml
