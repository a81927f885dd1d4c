/*
 * Moves recorded runs between RunRecord and files: reading bounds the size and then decodes, while
 * writing encodes the whole run before the output file is touched.
 */
#include "app/RunFile.h"

#include "platform/NamedInputFile.h"

namespace ml {

std::optional<RunRecord> readRunFile(const std::string& path, std::string& error) {
    // Checked before reading, so that a huge or endless foreign file is never loaded.
    auto text = NamedInputFile::read(path, RunRecord::kMaxBytes, error);
    if (!text) return std::nullopt;
    std::vector<std::uint8_t> bytes(text->begin(), text->end());
    return RunRecord::decode(bytes, error);
}

bool writeRunFile(const std::string& path, const RunRecord& run, const NamedOutputFile::Options& options,
                  std::string& error) {
    std::vector<std::uint8_t> bytes = run.encode();
    // An empty encoding means the run could not be encoded, so no file is written for it.
    if (bytes.empty()) {
        error = "the run is too long to write";
        return false;
    }
    if (!NamedOutputFile::write(path, std::string(bytes.begin(), bytes.end()), options, error)) {
        error = path + " " + error;
        return false;
    }
    return true;
}

}  // namespace ml
