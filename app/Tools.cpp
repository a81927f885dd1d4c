#include "app/Tools.h"

#include <cstdlib>
#include <filesystem>

#include "app/AppServices.h"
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

int runDesktop(const RunOptions& options, std::ostream& out, std::ostream& err) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        out << "mainline: no display found; playing the demo headless instead\n";
        RunOptions demo = options;
        demo.headless = true;
        return runHeadless(demo, out, err);
    }
    err << "mainline: the window front end is not built yet; use --headless\n";
    return kExitBadArguments;
}

}  // namespace ml
