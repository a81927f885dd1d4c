#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace ml {

// `mainline settings …` and `mainline levels …`.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The windowed game; without a display it says so and plays the demo headless.
int runDesktop(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ml
