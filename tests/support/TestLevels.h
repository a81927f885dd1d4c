#pragma once
// The small level files the tests drive, under tests/levels, by name.
#include <string>

namespace ml::test {

inline std::string levelPath(const std::string& name) {
    return std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/" + name;
}

}  // namespace ml::test
