#include "app/LevelText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ml {

std::optional<std::string> readLevelText(const std::string& path, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot be read; check that the file exists and is readable";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "is not a plain file";
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read: " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxLevelTextBytes) {
        error = "is " + std::to_string(size) + " bytes long; a level file has at most " +
                std::to_string(kMaxLevelTextBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot be read";
        return std::nullopt;
    }
    // A file that grew while it was read is still held to the bound.
    if (text.size() > kMaxLevelTextBytes) {
        error = "is longer than " + std::to_string(kMaxLevelTextBytes) + " bytes";
        return std::nullopt;
    }
    return text;
}

}  // namespace ml
