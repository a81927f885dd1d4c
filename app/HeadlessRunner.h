#pragma once
// Runs the game without window or audio device, with a fixed frame time:
// scripted input in, the event log out, and an exit code for the outcome.
#include <ostream>

#include "app/CommandLine.h"

namespace ml {

enum ExitCode : int { kExitCompleted = 0, kExitBadArguments = 2, kExitFailed = 3, kExitTimeUp = 4 };

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ml
