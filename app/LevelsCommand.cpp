#include "app/LevelsCommand.h"

#include <algorithm>
#include <filesystem>

#include "content/levels/JourneyChecks.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelPlan.h"
#include "content/levels/LevelScenes.h"

namespace ml {

int runLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "draw") return levels::runLevelsDraw({args.begin() + 1, args.end()}, out, err);
    if (args.size() == 1 && args[0] == "check") {
        // No files named: every level file of the game.
        std::vector<std::string> all{"check"};
        std::error_code ec;
        for (auto& f : std::filesystem::directory_iterator(defaultLevelsDir(), ec))
            if (f.path().extension() == ".json") all.push_back(f.path().string());
        std::sort(all.begin() + 1, all.end());
        if (all.size() == 1) {
            err << "mainline levels check: no level files in " << defaultLevelsDir() << "\n";
            return 2;
        }
        return runLevelsCommand(all, out, err);
    }
    if (args.empty() || args[0] != "check" || args.size() < 2) {
        err << "usage: mainline levels check [FILE...]\n       mainline levels draw FILE --out FILE.png [--width N]\n"
               "  parses and validates each level file; exit code 0 when all are valid, 2 otherwise\n";
        return 2;
    }
    int bad = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::vector<std::string> errors;
        auto level = loadLevelFile(args[i], errors);
        // A journey we ship must also be drivable from start to finish by a player who obeys every rule.
        if (level && !checkWholeJourney(*level, errors)) level.reset();
        if (level) {
            out << args[i] << ": ok (route " << level->route << ", " << level->markers.size() << " markers, "
                << level->stations.size() << " stations)\n";
        } else {
            ++bad;
            for (auto& e : errors) err << e << "\n";
        }
    }
    return bad == 0 ? 0 : 2;
}

}  // namespace ml
