/*
 * Exports a saved best run as a replay file. The arguments are parsed first, then the profile's
 * database is located and the output path tested, and only after that is the record looked up,
 * decoded and written. A step that fails ends the command with one line on err and the
 * bad-arguments exit code, so the success line is printed only once the file is written.
 */
#include "app/RecordCommand.h"

#include <charconv>
#include <filesystem>

#include "app/AppServices.h"
#include "app/GameSession.h"
#include "app/RunFile.h"
#include "backends/sqlite/SqliteStore.h"
#include "journey/RunRecord.h"
#include "state/Difficulty.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {
constexpr const char* kUsage =
    "usage: mainline record export N --country india|pakistan [--difficulty relaxed|standard|expert] --out FILE "
    "[--force] [--profile DIR]";
}

int runRecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Returns the exit code so that a check can report and leave in one statement.
    auto fail = [&](const std::string& msg) {
        err << "mainline: record " << msg << "\n";
        return static_cast<int>(kExitBadArguments);
    };
    if (args.empty() || args[0] != "export") return fail(std::string("needs 'export'; ") + kUsage);
    std::optional<int> level;
    std::optional<std::string> country, file;
    std::string difficultyName = "standard";
    int difficulty = Difficulty::kStandard;
    RunOptions o;
    NamedOutputFile::Options outOptions;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        // A second --out or --profile is refused, whereas a repeated --country or --difficulty
        // replaces the earlier value.
        if ((a == "--out" && file) || (a == "--profile" && o.profile))
            return fail("export: " + a + " is given twice; name one");
        if (a == "--country") {
            if (!hasValue || (args[i + 1] != "india" && args[i + 1] != "pakistan"))
                return fail("export: --country must be india or pakistan");
            country = args[++i];
        } else if (a == "--difficulty") {
            const std::string v = hasValue ? args[i + 1] : "";
            if (v == "relaxed")
                difficulty = Difficulty::kRelaxed;
            else if (v == "standard")
                difficulty = Difficulty::kStandard;
            else if (v == "expert")
                difficulty = Difficulty::kExpert;
            else
                return fail("export: --difficulty must be relaxed, standard or expert");
            difficultyName = args[++i];
        } else if (a == "--out") {
            if (!hasValue || args[i + 1].empty()) return fail("export: --out needs a file");
            file = args[++i];
        } else if (a == "--force") {
            outOptions.force = true;
        } else if (a == "--profile") {
            if (!hasValue || args[i + 1].empty()) return fail("export: --profile needs a folder");
            o.profile = args[++i];
        } else if (!level) {
            // The first word that is no known option is taken as the journey number; a later one
            // falls through to the unknown-argument message. The whole word must parse: "3x" stops
            // short of the end, and "-1" parses but is below 0.
            int n = -1;
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
            if (ec != std::errc() || p != a.data() + a.size() || n < 0 || n > 255)
                return fail("export: the journey must be a number from 0, got '" + a + "'");
            level = n;
        } else {
            return fail("export: unknown argument '" + a + "'; " + kUsage);
        }
    }
    if (!level || !country || !file) return fail(std::string("export: ") + kUsage);

    std::string dir = profileDir(o);
    // Tested before the store is constructed, so a mistyped --profile ends here with the folder
    // named.
    if (!std::filesystem::exists(std::filesystem::path(dir) / "progress.db"))
        return fail("export: there is no saved progress in " + dir);
    // The profile's own files go into the options before the check, and the same options serve
    // again for the write.
    outOptions.guarded = profileFiles(dir);
    if (std::string why = NamedOutputFile::check(*file, outOptions); !why.empty())
        return fail("export: " + *file + " " + why);
    std::vector<std::string> storeLines;
    // What the store reports is collected and not printed, which keeps err to a single line. The
    // list is declared before the store so that it outlives the callback that fills it.
    SqliteStore store((std::filesystem::path(dir) / "progress.db").string(),
                      [&](const std::string& line) { storeLines.push_back(line); });
    const bool india = *country == "india";
    const std::string key = SaveKeys::bestRun(india, *level, difficulty);
    // An empty string is taken to mean that no best run is stored under this key.
    const std::string text = store.getString(key);
    if (text.empty())
        return fail("export: journey " + std::to_string(*level) + " has no " + difficultyName + " best run in " +
                    *country);
    std::string error;
    auto run = RunRecord::fromText(text, error);
    if (!run) return fail("export: the stored " + key + " " + error);
    if (!writeRunFile(*file, *run, outOptions, error)) return fail("export: " + error);
    out << "wrote the " << difficultyName << " best run of journey " << *level << " (" << *country << ", "
        << run->endMs / 1000.0 << " s) to " << *file << "\n";
    return 0;
}

}  // namespace ml
