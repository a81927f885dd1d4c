#pragma once
// Reads a file at a path a person named (a level file, a script, a recorded run):
// only a regular file, and only up to a bound, both checked on the opened file
// before anything is read. A FIFO would block the game and /dev/zero never ends.
#include <cstddef>
#include <optional>
#include <string>

namespace ml {

class NamedInputFile {
public:
    // The whole file, or nothing with `error` set to the reason (without the path).
    static std::optional<std::string> read(const std::string& path, std::size_t maxBytes, std::string& error);
};

}  // namespace ml
