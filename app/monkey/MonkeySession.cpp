/*
 * Plays one session as a chain of runs over a single profile folder, so that what one run saves is
 * what the next starts from, while a simulated clock moves on between them. One generator, seeded
 * by the caller, supplies the choices made here and the seeds handed to the runs. The first run
 * that fails ends the chain: it is replayed from a copy of the progress taken before it began. If
 * it fails the same way again, its length, actions and saved keys are cut down in turn, and a cut
 * is kept when a replay still shows the same failure.
 */
#include "app/monkey/MonkeySession.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include "app/monkey/MonkeyHand.h"
#include "app/monkey/ProfileMaker.h"
#include "app/monkey/Shrinker.h"
#include "backends/sqlite/SqliteStore.h"
#include "platform/DateTime.h"
#include "state/SaveKeys.h"

namespace fs = std::filesystem;

namespace ml {

namespace {

// One step of the hand's frames in seconds, at 60 frames a second. Run lengths are rounded to it
// and the shrinker moves actions by it.
constexpr double kGrid = static_cast<double>(MonkeyHand::kGridFrames) / 60;

// The process id and the counter keep folders of parallel processes and of repeated calls apart.
// Process ids come round again, so whatever an earlier process left under the same name is removed
// first.
std::string freshDir(const std::string& workDir, const std::string& name) {
    static int counter = 0;
    fs::path p = fs::path(workDir) / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

// The store object lives just for this call, so this process holds no store on the file when the
// child starts.
std::vector<std::pair<std::string, StoredValue>> readProfile(const std::string& dir) {
    SqliteStore store((fs::path(dir) / "progress.db").string(), [](const std::string&) {});
    return store.entries();
}

std::string isoLocal(std::int64_t ticks) {
    CivilTime c = civilFromTicks(ticks);
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return b;
}

}  // namespace

// Without a hand seed the child plays plan.actions, and with writeProfile set it starts from
// plan.profile in an empty folder, so replays cannot influence each other through saved progress.
// The error code keeps a failed clean-up from throwing away the outcome.
RunOutcome MonkeySession::replay(const RunPlan& plan, const std::string& workDir, double hangSeconds,
                                 const std::vector<std::string>& ignore) {
    MonkeyRun::Setup s{plan, freshDir(workDir, "replay"), true, std::nullopt, hangSeconds, ignore};
    RunOutcome r = MonkeyRun::run(s);
    std::error_code ec;
    fs::remove_all(s.profileDir, ec);
    return r;
}

MonkeySession::Report MonkeySession::play(unsigned seed, const Options& o) {
    Report report;
    // The order of the draws is part of what a seed means: one draw more or less changes all that
    // follow it, and an old seed then gives another session.
    std::mt19937 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    const std::string dir = freshDir(o.workDir, "session-" + std::to_string(seed));
    bool veteran = chance(0.6);
    // Otherwise the folder stays empty and the first run starts as a new install. The braces end
    // the store's life before a run uses the folder.
    if (veteran) {
        SqliteStore store((fs::path(dir) / "progress.db").string(), [](const std::string&) {});
        ProfileMaker::veteran(rng, store);
    }
    // A finisher lets the autopilot drive one journey to its end while its hand fidgets around
    // it, in one run long enough for the journey's clock to run out.
    const bool finisher = chance(o.finishers);
    // The runs share out the session's time; between two the app stays closed a while.
    int runs = finisher ? 1 : 1 + static_cast<int>(uniform(0, 3));
    // Days stop at 28 so that the date exists in any month. The values stand in a braced list,
    // which is evaluated left to right, so the draws keep their order.
    std::int64_t now = ticksFromCivil({2026, 1 + static_cast<int>(uniform(0, 12)), 1 + static_cast<int>(uniform(0, 28)),
                                       static_cast<int>(uniform(0, 24)), static_cast<int>(uniform(0, 60)), 0});
    for (int run = 1; run <= runs; ++run) {
        RunPlan plan;
        plan.now = isoLocal(now);
        plan.seed = static_cast<unsigned>(rng());
        plan.offline = chance(0.3);
        // An even share of the time, varied by 40 percent either way: 60 s over 2 runs with a
        // factor of 1.1 gives about 33 s, rounded to the grid. Short shares are raised to 3 s.
        plan.seconds = std::max(3.0, std::round(o.seconds / runs * uniform(0.6, 1.4) / kGrid) * kGrid);
        // Taken before the run, because the run changes the store in this folder and a replay has
        // to begin where the run began.
        plan.profile = readProfile(dir);
        if (finisher) {
            // The shortest journeys: the first (a clock of 130 s), or the fifth once unlocked (195 s).
            SqliteStore store((fs::path(dir) / "progress.db").string(), [](const std::string&) {});
            // 0 stands for no country chosen yet, so either will do; 1 is India and other values
            // are Pakistan.
            int type = store.getInt(SaveKeys::kTrainType);
            bool india = type == 0 ? chance(0.5) : type == 1;
            plan.country = india ? "india" : "pakistan";
            // Levels count from 0, so an unlocked level of 4 means the fifth journey is open.
            bool fifth = store.getInt(SaveKeys::unlockedLevel(india)) >= 4 && chance(0.3);
            plan.level = fifth ? 4 : 0;
            plan.autopilot = true;
            // Replaces the share worked out above: the journey's clock plus 12 s, so 142 s or 207
            // s.
            plan.seconds = (fifth ? 195 : 130) + 12;
        } else if (chance(0.35)) {
            // Straight into a journey, as a player coming back to the one they were driving.
            SqliteStore store((fs::path(dir) / "progress.db").string(), [](const std::string&) {});
            int type = store.getInt(SaveKeys::kTrainType);
            bool india = type == 0 ? chance(0.5) : type == 1;
            plan.country = india ? "india" : "pakistan";
            int unlocked = store.getInt(SaveKeys::unlockedLevel(india));
            // The upper end is one past the last level allowed, as the cast rounds down: with 3
            // unlocked the draw lies below 4 and gives 0 to 3. Level 11 is the highest.
            plan.level = static_cast<int>(uniform(0, std::min(unlocked, 11) + 1));
        }
        unsigned handSeed = static_cast<unsigned>(rng());
        // The profile is not written here, since the folder already holds what earlier runs saved.
        RunOutcome out = MonkeyRun::run({plan, dir, false, handSeed, o.hangSeconds, o.ignore});
        report.runs = run;
        for (auto& what : out.seen) ++report.seen[what];
        if (o.trace) {
            RunPlan played = plan;
            played.actions = out.actions;
            // Leaves the progress lines out of the trace, which shows options and actions alone.
            played.profile.clear();
            report.trace += "# run " + std::to_string(run) + (out.seen.empty() ? "" : ", saw:");
            for (auto& what : out.seen) report.trace += " " + what + ";";
            report.trace += "\n" + played.text();
        }
        // failed() does not count this kind, so it needs a branch of its own before that test.
        // There is nothing to replay or shrink, and the report gets no script.
        if (out.kind == RunOutcome::Kind::Unusable) {
            report.failed = true;
            report.rule = "unusable";
            report.summary = "run " + std::to_string(run) + " could not start: " + out.detail;
            break;
        }
        if (!out.failed()) {
            now += static_cast<std::int64_t>(plan.seconds * kTicksPerSecond);
            // The second chance is drawn if the first misses: 40 percent of the gaps last up to
            // two minutes, 36 percent up to two hours and 24 percent up to three days.
            double away = chance(0.4) ? uniform(1, 120) : chance(0.6) ? uniform(120, 7200) : uniform(7200, 3 * 86400);
            now += static_cast<std::int64_t>(away) * kTicksPerSecond;
            continue;
        }
        // Found one. Replay it alone, from the progress it started with, then shrink it.
        plan.actions = out.actions;
        report.failed = true;
        report.rule = out.rule;
        RunOutcome again = replay(plan, o.workDir, o.hangSeconds, o.ignore);
        std::vector<std::string> header{"monkey session --seed " + std::to_string(seed) + ", run " +
                                        std::to_string(run) + ": " + out.rule + " at " + RunPlan::time(out.at) +
                                        " s: " + out.detail};
        // Shrinking relies on replays that repeat the failure. Without that the whole script is
        // reported as it was played.
        if (!again.sameFailure(out)) {
            report.summary = out.rule + " at " + RunPlan::time(out.at) + " s of run " + std::to_string(run) + ": " +
                             out.detail + " (did not fail the same way when played again: " +
                             (again.failed() ? again.rule : std::string("passed")) + ")";
            report.script = plan.text(header);
            break;
        }
        RunOutcome last = again;
        const std::size_t found = plan.actions.size();
        // Only the script may show the fault: what the way home does afterwards is not part of it.
        const bool inScript = out.rule != "home-unreachable" && out.rule != "hang";
        int replays = 0;
        // Each success is stored in `last`. Callers adopt a plan whenever this returns true, so
        // `last` describes the current plan and the final report fits the final script. A script
        // failure seen after the planned time is turned down, with a small allowance for rounding.
        auto fails = [&](const RunPlan& p) {
            ++replays;
            RunOutcome r = replay(p, o.workDir, o.hangSeconds, o.ignore);
            if (!r.sameFailure(out) || (inScript && r.at > p.seconds + 1e-6)) return false;
            last = r;
            return true;
        };
        // A shorter run first: the failure, a moment to show itself, then the way home.
        if (inScript) {
            RunPlan shorter = plan;
            // Ends the run one to two grid steps after the failure: a failure at 10.3 steps gives
            // 12. Actions from that time on are dropped, and if the failure goes away the longer
            // plan stays.
            shorter.seconds = std::ceil((last.at + kGrid) / kGrid) * kGrid;
            std::erase_if(shorter.actions, [&](const std::string& a) { return RunPlan::timeOf(a) >= shorter.seconds; });
            if (fails(shorter)) plan = shorter;
        }
        // Every candidate is tried on a copy of the plan, which itself changes when the search is
        // over. The key search below gets a budget of its own, so total replays can exceed
        // shrinkTries.
        plan.actions = Shrinker::shrink(
            plan.actions,
            [&](const std::vector<std::string>& actions) {
                RunPlan p = plan;
                p.actions = actions;
                return fails(p);
            },
            o.shrinkTries, kGrid);
        // Moving actions earlier may have brought the failure forward, so the end is worked out
        // again from the latest outcome.
        if (inScript) {
            RunPlan shorter = plan;
            shorter.seconds = std::ceil((last.at + kGrid) / kGrid) * kGrid;
            if (shorter.seconds < plan.seconds && fails(shorter)) plan = shorter;
        } else if (!plan.actions.empty()) {
            // The way home may start a moment after the last action.
            RunPlan shorter = plan;
            shorter.seconds = RunPlan::timeOf(plan.actions.back()) + 1;
            if (shorter.seconds < plan.seconds && fails(shorter)) plan = shorter;
        }
        // And the saved progress it needs: none at all, or only some of its keys.
        if (!plan.profile.empty()) {
            RunPlan fresh = plan;
            fresh.profile.clear();
            // One replay without any progress can spare the whole search through the keys.
            if (fails(fresh)) {
                plan = fresh;
            } else {
                std::vector<std::string> keys;
                for (auto& e : plan.profile) keys.push_back(e.first);
                auto full = plan.profile;
                auto only = [&](const std::vector<std::string>& kept) {
                    RunPlan p = plan;
                    p.profile.clear();
                    for (auto& e : full)
                        if (std::find(kept.begin(), kept.end(), e.first) != kept.end()) p.profile.push_back(e);
                    return p;
                };
                // A grid of 0 makes the shrinker treat the keys as plain lines: no pairing of
                // holds and releases, and no moving of times.
                keys = Shrinker::shrink(
                    keys, [&](const std::vector<std::string>& kept) { return fails(only(kept)); }, o.shrinkTries, 0);
                plan = only(keys);
            }
        }
        header.push_back("shrunk from " + std::to_string(found) + " actions to " + std::to_string(plan.actions.size()) +
                         " in " + std::to_string(replays) + " replays" + "; fails with " + last.rule + " at " +
                         RunPlan::time(last.at) + " s: " + last.detail);
        // For a crash or a hang the child's last output is often the best clue. The two extra
        // spaces also matter: a line of output starting with "set " or "args:" then cannot be
        // taken for one of the plan's own lines when the script is parsed.
        if (!last.output.empty() && last.kind != RunOutcome::Kind::Broken) {
            header.push_back("the end of its output:");
            std::istringstream lines(last.output);
            for (std::string l; std::getline(lines, l);) header.push_back("  " + l);
        }
        report.summary =
            last.rule + " at " + RunPlan::time(last.at) + " s of run " + std::to_string(run) + ": " + last.detail;
        report.script = plan.text(header);
        break;
    }
    // The exits from the loop are breaks, so the session's folder is removed after a failure too.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return report;
}

}  // namespace ml
