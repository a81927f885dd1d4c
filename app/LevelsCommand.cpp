/*
 * Carries out the levels command: draw is handed on, while check puts each named file through
 * loading, whole-journey checks and test drives. Each stage runs only if the one before it passed,
 * and a stage that fails empties the level, which is what marks the file as bad. Messages gather
 * per file, so one bad file does not stop the next from being checked. With no file named, check
 * fills in the game's own level files and calls itself again.
 */
#include "app/LevelsCommand.h"

#include <algorithm>
#include <filesystem>

#include "app/AppServices.h"
#include "app/LevelDrive.h"
#include "world/levels/JourneyChecks.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "world/levels/LevelPlan.h"
#include "scenes/LevelScenes.h"
#include "state/Difficulty.h"

namespace ml {

namespace {

// The journey number a shipped file plays as ("Level7.json": 7), else 0.
int levelNumberOf(const std::string& path) {
    // Only a name of the form Level plus digits counts: "Level12.json" has the stem "Level12" and
    // gives 12, while "Level7b" or a bare "Level" gives 0. The digits are checked first because
    // stoi throws on an empty tail and would read "7b" as 7.
    std::string stem = std::filesystem::path(path).stem().string();
    if (stem.rfind("Level", 0) != 0 || stem.size() == 5) return 0;
    for (std::size_t i = 5; i < stem.size(); ++i)
        if (stem[i] < '0' || stem[i] > '9') return 0;
    return std::stoi(stem.substr(5));
}

// Drives the journey as a careful player would on every difficulty, then again (on standard)
// leaving its first turn untaken. Returns false (with messages in `errors`) when a drive does
// not end as it must.
bool driveJourney(const LevelDef& level, const std::string& file, std::string& summary,
                  std::vector<std::string>& errors) {
    int no = levelNumberOf(file);
    // Standard has to come first: its pass assigns the summary, and the later passes append to it.
    for (int d : {Difficulty::kStandard, Difficulty::kRelaxed, Difficulty::kExpert}) {
        LevelDrive drive = driveLevel(level, -1, no, d);
        bool ok = drive.completed && drive.accuracy == 100 && drive.timeUsed <= drive.timer;
        if (d == Difficulty::kStandard) {
            summary = "drive: " + drive.describe();
        } else {
            // Share of the time limit left over, in whole percent: 212 s used of 300 gives 88 *
            // 100 / 300 = 29. A limit of 0 gives 0 instead of a division by zero.
            int spare = drive.timer > 0 ? (drive.timer - drive.timeUsed) * 100 / drive.timer : 0;
            summary += "; " + Difficulty::name(d) + ": " + std::to_string(drive.timeUsed) + " of " +
                       std::to_string(drive.timer) + " s (" + std::to_string(spare) + " % spare), accuracy " +
                       std::to_string(drive.accuracy);
        }
        if (!ok) {
            std::string why = drive.completed ? "finished with accuracy " + std::to_string(drive.accuracy) + ", not 100"
                                              : drive.describe();
            std::string on = d == Difficulty::kStandard ? "" : " on " + Difficulty::name(d);
            errors.push_back(file + ": $: a careful drive" + on + " does not finish the journey: " + why +
                             "; mend the level there (see docs/levels.md, \"Checking a level\")");
            return false;
        }
    }
    // Levels with raw paths, no route windows or no junctions have no first turn to test here, so
    // they pass on the careful drives alone.
    if (!level.rawPaths.empty() || levels::routeWindows(level.route).empty() || level.junctions.empty()) return true;
    LevelDrive skip = driveLevel(level, 0, no);
    // Not just any failure will do: running out of time, or a Game Over on a line other than
    // junction1, is still an error.
    bool closed = skip.failed && skip.failure == "Game Over" && skip.line == "junction1";
    if (!closed) {
        errors.push_back(file +
                         ": $.junctions[0]: a drive that leaves the first turn untaken must end in \"Game Over\" "
                         "on its siding, but ended " +
                         skip.describe() +
                         "; put a \"GameOver\" marker on \"junction1\" where the siding has left the main line");
        return false;
    }
    summary += "; without the first turn: \"Game Over\" on its siding at " +
               std::to_string(static_cast<int>(skip.along)) + " m";
    return true;
}

}  // namespace

int runLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "draw")
        return levels::runLevelsDraw({args.begin() + 1, args.end()}, out, err, profileFiles(profileDir(RunOptions{})));
    if (args.size() == 1 && args[0] == "check") {
        // No files named: every level file of the game.
        std::vector<std::string> all{"check"};
        // With an error code, a folder that cannot be opened yields no entries and ends in the
        // message below instead of an exception.
        std::error_code ec;
        for (auto& f : std::filesystem::directory_iterator(defaultLevelsDir(), ec))
            if (f.path().extension() == ".json") all.push_back(f.path().string());
        // The sort skips the leading "check", which must stay first for the call below. It orders
        // by text, so Level10 comes before Level2.
        std::sort(all.begin() + 1, all.end());
        if (all.size() == 1) {
            err << "mainline levels check: no level files in " << defaultLevelsDir() << "\n";
            return 2;
        }
        // The list now holds at least one file, so this call goes past the expansion and does not
        // recurse again.
        return runLevelsCommand(all, out, err);
    }
    if (args.empty() || args[0] != "check" || args.size() < 2) {
        err << "usage: mainline levels check [FILE...]\n       mainline levels draw FILE --out FILE.png [--width N] "
               "[--force]\n"
               "  parses and validates each level file; exit code 0 when all are valid, 2 otherwise\n";
        return 2;
    }
    int bad = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::vector<std::string> errors;
        auto level = loadLevelFile(args[i], errors);
        // A journey we ship must also be drivable from start to finish by a player who obeys every rule.
        if (level && !checkWholeJourney(*level, errors)) level.reset();
        // And the proof: a careful drive finishes it in time with full accuracy.
        std::string summary;
        if (level && !driveJourney(*level, args[i], summary, errors)) level.reset();
        if (level) {
            out << args[i] << ": ok (route " << level->route << ", " << level->markers.size() << " markers, "
                << level->stations.size() << " stations); " << summary << "\n";
        } else {
            ++bad;
            for (auto& e : errors) err << e << "\n";
        }
    }
    return bad == 0 ? 0 : 2;
}

}  // namespace ml
