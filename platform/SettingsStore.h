#pragma once
// The persistent key-value store of 32-bit integers, 32-bit floats and strings.
// Reads are served from memory; a backend's write is durable when it returns.
// A Batch makes several writes of one game action one: readers see each write at
// once, and the backend receives them together (one transaction) when the
// outermost batch ends, so a kill leaves all of them or none.
//
// A backend that cannot save says why through reportProblem(): once per cause,
// in plain words for the player (the front ends show it), whatever the number of
// failed writes.
//
// Reading a key with the other numeric type converts the stored value: an
// integer read as a float gives that integer (exactly, up to 2^24), a float read
// as an integer gives the float truncated toward zero and clamped to the int
// range. A string read as a number, or a number read as a string, gives the
// default. The game writes "FREECOIN_ENABLE_TIME" both as int and as float;
// with this rule every reader sees the same number of seconds.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <string>
#include <vector>

namespace ml {

struct StoredValue {
    enum class Type { Int, Float, String };
    Type type = Type::Int;
    std::int32_t i = 0;
    float f = 0;
    std::string s;

    static StoredValue ofInt(std::int32_t v) { return {Type::Int, v, 0, {}}; }
    static StoredValue ofFloat(float v) { return {Type::Float, 0, v, {}}; }
    static StoredValue ofString(std::string v) { return {Type::String, 0, 0, std::move(v)}; }
    std::string typeName() const;  // "int", "float" or "string"
    std::string text() const;      // the value as the command line shows it
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

// Why progress cannot be saved, for the player: `cause` is a short fixed word
// ("full", "read-only", ...), `reason` a few plain words ("the disk is full"),
// `message` what the player is shown (lines split at '\n').
struct SaveProblem {
    std::string cause;
    std::string reason;
    std::string message;
    friend bool operator==(const SaveProblem&, const SaveProblem&) = default;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Writes made while one lives reach the backend together when the outermost ends.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };

    std::int32_t getInt(const std::string& key, std::int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const StoredValue* find(const std::string& key) const;
    // Every key in key order (for the settings command and tests).
    std::vector<std::pair<std::string, StoredValue>> entries() const;

    // Told of every write after it is stored (the event log listens here).
    using Observer = std::function<void(const std::string& key, const StoredValue& value)>;
    void setObserver(Observer o) { observer_ = std::move(o); }

    // True while every write so far has reached the backend (a memory store always is).
    virtual bool durable() const { return true; }
    // Tells what the backend learned since the last write (a save that failed after its
    // write had returned); called once a frame.
    virtual void poll() {}
    // Tries once more to save what failed (the game is closing); true when everything is saved.
    virtual bool saveNow() { return durable(); }

    // Told of each new cause of failed saves; problems reported before a listener was
    // set (at opening) are handed to it at once.
    using ProblemListener = std::function<void(const SaveProblem&)>;
    void setProblemListener(ProblemListener l);
    // The problems told since saving last worked.
    const std::vector<SaveProblem>& problems() const { return problems_; }
    // Told when saves reach the backend again after problems were told, with the player's words.
    using RecoveryListener = std::function<void(const std::string& message)>;
    void setRecoveryListener(RecoveryListener l) { recoveryListener_ = std::move(l); }

protected:
    // Make the write durable before returning. Called after the memory copy is updated.
    virtual void persist(const std::string& key, const StoredValue& value) = 0;
    // The keys written in one batch, in the order first written; all or none should land.
    // The default persists them one by one.
    virtual void persistBatch(const std::vector<std::string>& keys);
    // Once per cause: later reports of a cause already told are dropped.
    void reportProblem(const std::string& cause, const std::string& reason, const std::string& message);
    // Saving works again: the problems are forgotten (a new outage is told again).
    void reportRecovered(const std::string& message);
    // For backends filling the memory copy when they open.
    void load(const std::string& key, StoredValue value) { values_[key] = std::move(value); }
    void clearMemory() { values_.clear(); }

private:
    void write(const std::string& key, StoredValue value);
    void endBatch();
    std::unordered_map<std::string, StoredValue> values_;
    Observer observer_;
    int batchDepth_ = 0;
    std::vector<std::string> batchKeys_;
    std::vector<SaveProblem> problems_;
    ProblemListener problemListener_;
    RecoveryListener recoveryListener_;
};

// A store that forgets everything when it goes away: tests and throw-away runs.
class MemoryStore final : public SettingsStore {
public:
    // With `recordTransactions` on, the keys of each write or batch as they reached the
    // store, one entry per would-be transaction (tests of what lands together).
    bool recordTransactions = false;
    std::vector<std::vector<std::string>> transactions;

protected:
    void persist(const std::string& key, const StoredValue&) override {
        if (recordTransactions) transactions.push_back({key});
    }
    void persistBatch(const std::vector<std::string>& keys) override {
        if (recordTransactions) transactions.push_back(keys);
    }
};

}  // namespace ml
