#pragma once
// The text form of a stored value in the browser's localStorage, one item per key:
//   "i:<decimal int32>"   "f:<%.9g float, round-trips exactly>"   "s:<text>"
// Plain C++ with no browser calls, so that it is fuzzed natively like every other
// reader of stored text.
#include <optional>
#include <string>

#include "platform/SettingsStore.h"

namespace ml {

class StoredText {
public:
    static std::string encode(const StoredValue& v);
    // The value of an item, or nullopt when the text is not in one of the three forms.
    static std::optional<StoredValue> decode(const std::string& text);
};

}  // namespace ml
