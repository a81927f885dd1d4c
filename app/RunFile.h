#pragma once
// Recorded runs as files (docs/runs.md): the bytes of RunRecord::encode().
#include <optional>
#include <string>

#include "journey/RunRecord.h"
#include "platform/NamedOutputFile.h"

namespace ml {

// The run in `path`, checked; on failure nullopt and a one-line `error`.
std::optional<RunRecord> readRunFile(const std::string& path, std::string& error);
// False with `error` set when the file cannot be written whole or may not be replaced.
bool writeRunFile(const std::string& path, const RunRecord& run, const NamedOutputFile::Options& options,
                  std::string& error);

}  // namespace ml
