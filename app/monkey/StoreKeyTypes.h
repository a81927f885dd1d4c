#pragma once
// The type every saved-progress key is kept as (the catalogue of state/SaveKeys.h),
// so that a run can tell when a key is written with another type, or a key
// nobody documented appears.
#include <string>
#include <unordered_map>

#include "platform/SettingsStore.h"

namespace ml {

class StoreKeyTypes {
public:
    StoreKeyTypes();
    // Empty when `key` may hold `type`; otherwise what is wrong, in a few words.
    std::string check(const std::string& key, StoredValue::Type type) const;

private:
    enum Allowed : unsigned { kInt = 1, kFloat = 2, kString = 4 };
    std::unordered_map<std::string, unsigned> allowed_;
};

}  // namespace ml
