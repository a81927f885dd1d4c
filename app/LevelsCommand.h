#pragma once
// `mainline levels check FILE…`: parses and validates level files.
// Exit code 0 when every file is valid, 2 when any is not (or the command is misused).
#include <ostream>
#include <string>
#include <vector>

namespace ml {

// `args` are the words after "levels" (e.g. {"check", "levels/Level0.json"}).
int runLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ml
