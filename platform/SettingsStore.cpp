/*
 * Keeps typed values in an in-memory map and passes changes to a backend through virtual calls.
 * Setters funnel into write(), which updates memory, then either persists at once or queues the
 * key while a batch is open, and finally tells the observer. When the outermost batch closes, the
 * queued keys go to persistBatch(). Save problems are collected separately, one per cause, until
 * recovery clears them.
 */
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ml {

std::string StoredValue::typeName() const {
    switch (type) {
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "string";
    }
    return "int";
}

std::string StoredValue::text() const {
    switch (type) {
        case Type::Int: return std::to_string(i);
        case Type::Float: {
            char buf[32];
            // Nine significant digits are enough to tell any two 32-bit floats apart, so 0.1f
            // shows as 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
            return buf;
        }
        case Type::String: return s;
    }
    return {};
}

const StoredValue* SettingsStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t SettingsStore::getInt(const std::string& key, std::int32_t def) const {
    const StoredValue* v = find(key);
    if (!v) return def;
    if (v->type == StoredValue::Type::Int) return v->i;
    if (v->type == StoredValue::Type::Float) {
        // NaN gives 0, not the caller's default, because the key does exist.
        if (std::isnan(v->f)) return 0;
        // Clamping is done in double, which holds both int limits exactly, and before the cast,
        // which is undefined out of range: -2.7 gives -2, 3e9 gives 2147483647.
        double t = std::trunc(static_cast<double>(v->f));
        if (t >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
        if (t <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(t);
    }
    return def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    const StoredValue* v = find(key);
    if (!v) return def;
    if (v->type == StoredValue::Type::Float) return v->f;
    if (v->type == StoredValue::Type::Int) return static_cast<float>(v->i);
    return def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    const StoredValue* v = find(key);
    return v && v->type == StoredValue::Type::String ? v->s : def;
}

void SettingsStore::setInt(const std::string& key, std::int32_t value) { write(key, StoredValue::ofInt(value)); }
void SettingsStore::setFloat(const std::string& key, float value) { write(key, StoredValue::ofFloat(value)); }
void SettingsStore::setString(const std::string& key, const std::string& value) {
    write(key, StoredValue::ofString(value));
}

void SettingsStore::write(const std::string& key, StoredValue value) {
    StoredValue& slot = values_[key];
    slot = std::move(value);
    if (batchDepth_ > 0) {
        // Only the key is queued, once, at its first position; writing A=1, B=2, A=3 queues A, B
        // and later persists A as 3.
        if (std::find(batchKeys_.begin(), batchKeys_.end(), key) == batchKeys_.end()) batchKeys_.push_back(key);
    } else {
        persist(key, slot);
    }
    // Inside a batch the observer hears of the write before the backend does.
    if (observer_) observer_(key, slot);
}

SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) {
    ++store_.batchDepth_;
}

SettingsStore::Batch::~Batch() {
    store_.endBatch();
}

void SettingsStore::endBatch() {
    // An inner batch only lowers the depth; its keys wait for the outermost one.
    if (--batchDepth_ > 0 || batchKeys_.empty()) return;
    std::vector<std::string> keys;
    // Emptying the member list first keeps these keys out of the next batch.
    keys.swap(batchKeys_);
    persistBatch(keys);
}

void SettingsStore::persistBatch(const std::vector<std::string>& keys) {
    for (const auto& key : keys)
        if (const StoredValue* v = find(key)) persist(key, *v);
}

void SettingsStore::setProblemListener(ProblemListener l) {
    problemListener_ = std::move(l);
    const auto told = problems_;  // the listener may write, and so report more
    if (problemListener_)
        for (const auto& p : told) problemListener_(p);
}

void SettingsStore::reportProblem(const std::string& cause, const std::string& reason, const std::string& message) {
    // Only the cause is compared, so a new reason or message under a known cause is dropped.
    for (const auto& p : problems_)
        if (p.cause == cause) return;
    problems_.push_back({cause, reason, message});
    if (problemListener_) problemListener_(problems_.back());
}

void SettingsStore::reportRecovered(const std::string& message) {
    // Without a told problem there is no recovery to announce, so repeated calls stay silent.
    if (problems_.empty()) return;
    problems_.clear();
    if (recoveryListener_) recoveryListener_(message);
}

std::vector<std::pair<std::string, StoredValue>> SettingsStore::entries() const {
    std::vector<std::pair<std::string, StoredValue>> out(values_.begin(), values_.end());
    // The map is unordered, so sorting is what makes the listing repeatable.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace ml
