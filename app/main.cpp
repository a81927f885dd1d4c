// The `mainline` program: the desktop game, the headless runner and the
// command-line tools (settings, levels, record).
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitSignals.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Tools.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help counts only as the first word; anywhere else it is left to parseRunOptions().
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << ml::usageText();
        return 0;
    }
    // A new tool needs its name both here and in runTool(), which hands unmatched names to levels.
    if (!args.empty() && (args[0] == "settings" || args[0] == "levels" || args[0] == "record"))
        return ml::runTool(args, std::cout, std::cerr);

    ml::ParseResult parsed = ml::parseRunOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "mainline: " << parsed.error << "\n";
        return ml::kExitBadArguments;
    }
    // Only game runs get here: help, the tools and bad arguments have already returned.
    ml::ExitSignals::install();
    if (parsed.options.headless) return ml::runHeadless(parsed.options, std::cout, std::cerr);
    return ml::runDesktop(parsed.options, std::cout, std::cerr);
}
