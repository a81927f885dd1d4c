// mainline-monkey: plays the game headless as a restless player would and
// checks the rules a player must never be able to break (see tools/monkey).
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/monkey/MonkeySession.h"
#include "platform/NamedOutputFile.h"

namespace fs = std::filesystem;
using namespace ml;

namespace {

constexpr const char* kUsage =
    "usage: mainline-monkey [--sessions N] [--seed S] [--seconds T] [--jobs J] [--save DIR] [--hang-seconds H]\n"
    "                       [--ignore RULE,RULE...] [--trace]\n"
    "       mainline-monkey [--ignore RULE,...] --replay FILE...\n"
    "Sessions use the seeds S, S+1, ... S+N-1; each plays T seconds over one to four runs.\n"
    "A failing session prints its seed and the shortest script that still fails (saved in DIR with --save).\n";

// Defaults hold for options not given. With jobs at 0 main chooses from the cores, and a replay
// list that is not empty makes main play those files instead of sessions.
struct Args {
    int sessions = 20;
    unsigned seed = 1;
    double seconds = 60;
    int jobs = 0;
    double hangSeconds = 120;
    std::string save;
    std::vector<std::string> replay;
    std::vector<std::string> ignore;
    bool trace = false;
};

// Walks the arguments with one index that the helpers also advance, so an option's value is
// consumed with it and not taken for the next option. On false `error` holds the reason, and `a`
// may already be partly filled.
bool parse(int argc, char** argv, Args& a, std::string& error) {
    std::vector<std::string> v(argv + 1, argv + argc);
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= v.size()) {
                error = std::string(what) + " needs a value";
                return std::nullopt;
            }
            return v[++i];
        };
        auto number = [&](const char* what, double lo, double& out) {
            auto s = value(what);
            if (!s) return false;
            char* end = nullptr;
            out = std::strtod(s->c_str(), &end);
            // An empty string leaves end on the terminator and would pass the second test, hence
            // the first. `12x` stops at x and is refused. The range test is negated so that NaN,
            // for which >= is false, is refused too.
            if (s->empty() || *end != '\0' || !(out >= lo)) {
                error = std::string(what) + " must be a number from " + std::to_string(static_cast<int>(lo)) +
                        ", got '" + *s + "'";
                return false;
            }
            return true;
        };
        double d = 0;
        if (v[i] == "--sessions") {
            if (!number("--sessions", 1, d)) return false;
            a.sessions = static_cast<int>(d);
        } else if (v[i] == "--seed") {
            if (!number("--seed", 0, d)) return false;
            a.seed = static_cast<unsigned>(d);
        } else if (v[i] == "--seconds") {
            if (!number("--seconds", 3, d)) return false;
            a.seconds = d;
        } else if (v[i] == "--jobs") {
            if (!number("--jobs", 1, d)) return false;
            a.jobs = static_cast<int>(d);
        } else if (v[i] == "--hang-seconds") {
            if (!number("--hang-seconds", 1, d)) return false;
            a.hangSeconds = d;
        } else if (v[i] == "--save") {
            auto s = value("--save");
            if (!s) return false;
            a.save = *s;
        } else if (v[i] == "--trace") {
            a.trace = true;
        } else if (v[i] == "--ignore") {
            auto s = value("--ignore");
            if (!s) return false;
            std::stringstream rules(*s);
            for (std::string r; std::getline(rules, r, ',');) a.ignore.push_back(r);
        } else if (v[i] == "--replay") {
            while (i + 1 < v.size() && v[i + 1].rfind("--", 0) != 0) a.replay.push_back(v[++i]);
            // The loop above stops before an argument that begins with two dashes: `--replay a b
            // --trace` collects a and b and leaves --trace to the outer loop.
            if (a.replay.empty()) {
                error = "--replay needs script files";
                return false;
            }
        } else {
            error = "unknown argument '" + v[i] + "'";
            return false;
        }
    }
    return true;
}

// The caller owns the folder and must delete it. /dev/shm, kept in memory on Linux, comes first;
// without it TMPDIR is used, then /tmp.
std::string scratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::path(tmp ? tmp : "/tmp");
    // mkdtemp: a folder of our own (0700), never one someone made under a name we would pick.
    std::string tmpl = (base / "mainline-monkey-XXXXXX").string();
    // mkdtemp replaces the six X in place, so tmpl must be a writable string and holds the real
    // path afterwards.
    if (!mkdtemp(tmpl.data())) {
        std::cerr << "mainline-monkey: cannot make a scratch folder in " << base << "\n";
        std::exit(2);
    }
    return tmpl;
}

// Plays the files in order and returns the exit status: 0 when all passed, 1 when at least one
// failed or could not run, 2 as soon as a file cannot be opened or parsed, which leaves the later
// ones unplayed.
int replayFiles(const Args& a, const std::string& work) {
    int failures = 0;
    for (const std::string& file : a.replay) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto plan = in ? RunPlan::parse(text.str(), file, error) : std::nullopt;
        if (!plan) {
            std::cerr << "mainline-monkey: " << (in ? error : file + ": cannot open") << "\n";
            return 2;
        }
        RunOutcome r = MonkeySession::replay(*plan, work, a.hangSeconds, a.ignore);
        if (r.failed()) {
            ++failures;
            std::cout << file << ": FAILED " << r.rule << " at " << RunPlan::time(r.at) << " s: " << r.detail << "\n";
            if (r.kind != RunOutcome::Kind::Broken) std::cout << r.output;
        } else if (r.kind == RunOutcome::Kind::Unusable) {
            // failed() is false for Unusable, so without this branch such a run would be printed
            // as passed.
            ++failures;
            std::cout << file << ": could not run: " << r.detail << "\n";
        } else {
            std::cout << file << ": passed\n";
        }
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    std::string error;
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (!parse(argc, argv, a, error)) {
        std::cerr << "mainline-monkey: " << error << "\n" << kUsage;
        return 2;
    }
    const std::string work = scratchDir();
    // Removes the scratch folder on every return from main below. The session children leave by
    // _exit, which runs no destructors, so none of them deletes the folder while others still use
    // it. With `ec` a failed removal is not thrown out of the destructor.
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{work};
    if (!a.replay.empty()) return replayFiles(a, work);

    // As many at a time as this process may use cores (a CI machine of two gets two), at most six.
    cpu_set_t cpus;
    int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus)
                                                              : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may answer 0, which the lower bound turns into 1; 16 cores give 6. A
    // --jobs value is taken without the upper bound.
    int jobs = a.jobs > 0 ? a.jobs : std::max(1, std::min(6, cores));
    MonkeySession::Options o;
    o.seconds = a.seconds;
    o.hangSeconds = a.hangSeconds;
    o.workDir = work;
    o.ignore = a.ignore;
    o.trace = a.trace;
    if (!a.save.empty()) fs::create_directories(a.save);
    std::cout << "monkey: " << a.sessions << " sessions of " << a.seconds << " s from seed " << a.seed << ", " << jobs
              << " at a time\n"
              << std::flush;

    auto started = std::chrono::steady_clock::now();
    std::map<pid_t, unsigned> running;
    unsigned next = a.seed;
    const unsigned end = a.seed + static_cast<unsigned>(a.sessions);
    int failed = 0, done = 0;
    std::map<std::string, int> byRule, seen;
    auto reportOf = [&](unsigned seed) { return (fs::path(work) / ("report-" + std::to_string(seed))).string(); };
    // Fills the free places with new children, then waits for one to end, so at most `jobs` run at
    // once. It goes on after the last seed is handed out until the remaining children are
    // collected.
    while (next < end || !running.empty()) {
        while (next < end && static_cast<int>(running.size()) < jobs) {
            unsigned seed = next++;
            // Output still buffered here would be copied into the child by fork and could be
            // printed twice.
            std::fflush(nullptr);
            pid_t pid = ::fork();
            if (pid == 0) {
                MonkeySession::Report r = MonkeySession::play(seed, o);
                std::ofstream out(reportOf(seed));
                // The parent reads this back in the same order: result, rule and summary on a line
                // each, then the counts, an empty line, and last the trace and script. Change both
                // sides together.
                out << (r.failed ? "FAILED" : "passed") << "\n" << r.rule << "\n" << r.summary << "\n";
                for (auto& [what, n] : r.seen) out << n << " " << what << "\n";
                out << "\n" << r.trace << r.script;
                // _exit does not run the stream's destructor, so the report must be written out
                // here.
                out.close();
                ::_exit(r.failed ? 1 : 0);
            }
            running[pid] = seed;
        }
        int status = 0;
        pid_t pid = ::waitpid(-1, &status, 0);
        if (pid <= 0) break;
        unsigned seed = running[pid];
        running.erase(pid);
        ++done;
        std::ifstream in(reportOf(seed));
        std::string head, rule, summary;
        std::getline(in, head);
        std::getline(in, rule);
        std::getline(in, summary);
        for (std::string line; std::getline(in, line) && !line.empty();) {
            std::istringstream w(line);
            int n = 0;
            std::string what;
            // For `3 scene Level3`, n is 3 and, with the space skipped, getline keeps `scene
            // Level3` whole.
            w >> n >> std::ws;
            std::getline(w, what);
            seen[what] += n;
        }
        std::stringstream script;
        script << in.rdbuf();
        // Both the report and the exit status must say passed; a child killed before writing
        // leaves head empty and counts as failed.
        if (head == "passed" && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            if (a.trace) std::cout << "\nsession --seed " << seed << " passed\n" << script.str();
            continue;
        }
        ++failed;
        // Covers a child that left no verdict and one that reported passed but ended badly. The
        // number is the raw status from waitpid, not the exit code: on Linux an exit with 1 reads
        // as 256.
        if (head != "FAILED")
            rule = "monkey", summary = "the session itself died (status " + std::to_string(status) + ")";
        ++byRule[rule];
        std::cout << "\nsession --seed " << seed << " FAILED " << summary << "\n" << script.str() << std::flush;
        if (!a.save.empty() && !script.str().empty()) {
            std::string file =
                (fs::path(a.save) / ("monkey-" + std::to_string(seed) + "-" + rule + ".script")).string();
            // A script of the same seed and rule saved before is replaced; nothing that is not one.
            NamedOutputFile::Options replace;
            replace.force = true;
            std::string why;
            if (NamedOutputFile::write(file, script.str(), replace, why))
                std::cout << "(saved as " << file << "; tools/monkey --replay " << file << ")\n";
            else
                std::cout << "(not saved: " << file << " " << why << ")\n";
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "\nmonkey: " << done << " sessions, " << failed << " failed";
    // The map is sorted by rule name; its first entry opens the bracket, as in ` (crash 1, hang
    // 2)`.
    for (auto& [rule, n] : byRule) std::cout << (rule == byRule.begin()->first ? " (" : ", ") << rule << " " << n;
    if (!byRule.empty()) std::cout << ")";
    char figures[128];
    std::snprintf(figures, sizeof figures, "; %.1f s wall clock, %.2f sessions per second with %d at a time\n", wall,
                  done / wall, jobs);
    std::cout << figures << "played:";
    for (auto& [what, n] : seen) std::cout << " " << what << " " << n << ",";
    std::cout << "\n";
    return failed ? 1 : 0;
}
