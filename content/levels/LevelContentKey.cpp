/*
 * Hashes the reserialised JSON, so spacing and key order do not change the key; invalid JSON gives
 * "".
 */
#include "content/levels/LevelContentKey.h"

#include <nlohmann/json.hpp>

#include "state/Sha256.h"

namespace ml {

std::string levelContentKey(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return {};
    return Sha256::hex(j.dump()).substr(0, kLevelContentKeyLength);
}

}  // namespace ml
