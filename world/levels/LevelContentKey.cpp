#include "world/levels/LevelContentKey.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "state/Sha256.h"

namespace ml {

namespace {

// 700.0 and 700 are one number: a file saved by a tool that keeps no such difference
// (a browser's JSON) keeps its key.
void normalise(nlohmann::json& j) {
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 9.0e15) j = static_cast<std::int64_t>(v);
    } else if (j.is_structured()) {
        for (auto& v : j) normalise(v);
    }
}

}  // namespace

std::string levelContentKey(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return {};
    normalise(j);
    return Sha256::hex(j.dump()).substr(0, kLevelContentKeyLength);
}

}  // namespace ml
