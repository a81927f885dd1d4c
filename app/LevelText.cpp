/*
 * Reads a level file's text, handing NamedInputFile the size bound to enforce.
 */
#include "app/LevelText.h"

#include "platform/NamedInputFile.h"

namespace ml {

std::optional<std::string> readLevelText(const std::string& path, std::string& error) {
    return NamedInputFile::read(path, kMaxLevelTextBytes, error);
}

}  // namespace ml
