/*
 * Moves a recorded run between memory and disk, leaving the byte format to RunRecord's encode and
 * decode. Reading turns down folders, unreadable paths and oversized files before any byte is
 * loaded. Its own messages leave out the path ("is a folder, not a recorded run"), so the caller
 * has to put the name in front, while those of the writer stand alone.
 */
#include "app/RunFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ml {

std::optional<RunRecord> readRunFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder, not a recorded run";
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read: " + ec.message();
        return std::nullopt;
    }
    // Checked before reading, so that a huge foreign file is never loaded whole.
    if (size > RunRecord::kMaxBytes) {
        error = "is " + std::to_string(size) + " bytes long; a recorded run has at most " +
                std::to_string(RunRecord::kMaxBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and do not set its end-of-file flag, so a
    // file that was read normally is still good here. One that could not be opened has its fail
    // flag set.
    if (!in.good() && !in.eof()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return RunRecord::decode(bytes, error);
}

bool writeRunFile(const std::string& path, const RunRecord& run, std::string& error) {
    std::vector<std::uint8_t> bytes = run.encode();
    if (bytes.empty()) {
        error = "the run is too long to write";
        return false;
    }
    // Written beside the target and renamed over it: a file that exists is whole.
    std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may reach the disk only now and a full
        // disk would show up here.
        out.close();
        if (!out) {
            std::remove(part.c_str());
            error = "cannot write " + path;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::remove(part.c_str());
        error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace ml
