/*
 * Dispatches the command-line tools and, in a build without a window, plays the desktop game
 * headless. For settings, the --profile option is taken out of the words first and decides which
 * folder is used. A set then creates the folder, takes the profile lock and opens the store, in
 * that order; list and get take no lock. The exit code of the command that ran is handed back
 * unchanged.
 */
#include "app/Tools.h"

#include <filesystem>
#include <memory>

#include "app/AppServices.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/LevelsCommand.h"
#include "app/RecordCommand.h"
#include "app/SettingsCommand.h"
#include "backends/sqlite/ProfileLock.h"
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
        if (o.profile) {
            err << "mainline: --profile is given twice; name one\n";
            return kExitBadArguments;
        }
        o.profile = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // The erase moved the next unread word to index i, so i steps back and ++i lands on it
        // again. At i = 0 it wraps around and ++i brings it back to 0, which unsigned arithmetic
        // allows.
        --i;
    }
    std::string dir = profileDir(o);
    const std::size_t at = !args.empty() && args[0] == "settings" ? 1 : 0;
    const bool isSet = args.size() > at && args[at] == "set";
    const std::string db = SqliteStore::fileIn(dir);
    std::error_code ec;
    // symlink_status looks at the link itself, so a progress file that is a link counts as present
    // even when its target is gone.
    if (!isSet && !std::filesystem::exists(std::filesystem::symlink_status(db, ec))) {
        // Reading a profile that holds nothing makes nothing: no folder, no empty store.
        MemoryStore nothing;
        return runSettingsCommand(args, nothing, out, err);
    }
    // Declared before the store so that it is destroyed after it: the profile stays locked until
    // the store is closed.
    std::unique_ptr<ProfileLock> lock;
    if (isSet) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            err << "mainline: --profile: cannot create the folder '" << dir << "': " << ec.message() << "\n";
            return kExitBadArguments;
        }
        // The running game would write its own copy over this value.
        lock = std::make_unique<ProfileLock>(dir);
        if (lock->state() == ProfileLock::State::InUse) {
            err << "settings set: the profile '" << dir << "' is in use by a running game; close the game first\n";
            return kExitBadArguments;
        }
    }
    // A set that fails says so in one line; what the store said is shown only when it worked.
    std::vector<std::string> held;
    SqliteStore store(db, [&](const std::string& line) {
        if (isSet)
            held.push_back(line);
        else
            err << line << "\n";
    });
    int code = runSettingsCommand(args, store, out, err);
    // The list is empty for list and get, whose lines went out at once. After a set that failed on
    // a store that is not durable, the held lines are dropped and the command's own error stands
    // alone.
    if (code == 0 || store.durable())
        for (const auto& line : held) err << line << "\n";
    return code;
}

}  // namespace

// Needs at least one word. Settings gets its leading word too and skips it itself; the others get
// only what follows. A name not matched here ends up in levels.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args[0] == "settings") return settingsTool(args, out, err);
    if (args[0] == "record") return runRecordCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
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
