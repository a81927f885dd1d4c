#pragma once
// Recorded runs as files (docs/runs.md): the bytes of RunRecord::encode().
#include <optional>
#include <string>

#include "journey/RunRecord.h"

namespace ml {

// The run in `path`, checked; on failure nullopt and a one-line `error`.
std::optional<RunRecord> readRunFile(const std::string& path, std::string& error);
// False with `error` set when the file cannot be written whole.
bool writeRunFile(const std::string& path, const RunRecord& run, std::string& error);

}  // namespace ml
