#pragma once
// Runs the game without window or audio device, with a fixed frame time:
// scripted input in, the event log out, and an exit code for the outcome.
#include <ostream>

#include "app/CommandLine.h"

namespace ml {

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ml
