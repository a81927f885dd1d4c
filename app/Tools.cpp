#include "app/Tools.h"

#include <filesystem>

#include "app/AppServices.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/LevelsCommand.h"
#include "app/SettingsCommand.h"
#include "backends/sqlite/SqliteStore.h"

namespace ml {

namespace {

int settingsTool(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    RunOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--profile") continue;
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            err << "mainline: --profile needs a folder\n";
            return kExitBadArguments;
        }
        o.profile = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        break;
    }
    std::string dir = profileDir(o);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        err << "mainline: --profile: cannot create the folder '" << dir << "': " << ec.message() << "\n";
        return kExitBadArguments;
    }
    SqliteStore store((std::filesystem::path(dir) / "progress.db").string(),
                      [&](const std::string& line) { err << line << "\n"; });
    return runSettingsCommand(args, store, out, err);
}

}  // namespace

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args[0] == "settings") return settingsTool(args, out, err);
    return runLevelsCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
}

#ifndef MAINLINE_HAS_WINDOW
int runDesktop(const RunOptions& options, std::ostream& out, std::ostream& err) {
    out << "mainline: this build has no window; playing headless instead\n";
    RunOptions headless = options;
    headless.headless = true;
    return runHeadless(headless, out, err);
}
#endif

}  // namespace ml
