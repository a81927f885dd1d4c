#pragma once
// The settings store of the browser build: every key lives in the page's
// localStorage under a prefix, so several builds on one origin do not mix.
//
// Value encoding, one localStorage item per key (StoredText):
//   "i:<decimal int32>"   "f:<%.9g float, round-trips exactly>"   "s:<text>"
// Opening reads every item of the prefix into memory; every write goes to
// localStorage before it returns (setItem is synchronous). Persistent storage
// is requested so that the browser does not evict saved progress under
// storage pressure.
//
// When localStorage cannot be used (disabled, private mode with no quota) the
// store still works from memory and says so through its log; a write that the
// browser refuses (quota full) is logged and kept in memory for this visit.
// Either is also reported once as a SaveProblem ("blocked" or "full"), in words
// the page shows to the player.
#include <functional>
#include <optional>
#include <string>

#include "platform/SettingsStore.h"

namespace ml {

class LocalStorageStore final : public SettingsStore {
public:
    using LogFn = std::function<void(const std::string&)>;
    explicit LocalStorageStore(std::string prefix = "mainline:", LogFn log = {});

    // False when the page has no usable localStorage, or the browser refused a write:
    // progress lasts only this visit.
    bool durable() const override { return durable_ && !refused_; }
    const std::string& prefix() const { return prefix_; }

    // The encoded form of a value and back (exposed for tests and the settings tool).
    static std::string encode(const StoredValue& v);
    static std::optional<StoredValue> decode(const std::string& text);

protected:
    void persist(const std::string& key, const StoredValue& value) override;

private:
    void say(const std::string& line) const {
        if (log_) log_(line);
    }
    std::string prefix_;
    LogFn log_;
    bool durable_ = false;
    bool warnedFull_ = false;
    bool refused_ = false;  // the last write was refused
};

}  // namespace ml
