#pragma once
// One run of the game as the monkey plays it: the saved progress it starts
// from, its command-line options and its timed input. Written out it is a
// script for `mainline --headless --script`, with the options and the
// progress in comment lines:
//   # args: --now 2026-12-21T09:30:00 --seed 7 --seconds 12.5 --offline
//   # set TOTAL_XP int 1500
//   0.50 tap playMenuBtn
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "platform/SettingsStore.h"

namespace ml {

struct RunPlan {
    std::string now = "2026-12-21T09:30:00";                   // --now
    unsigned seed = 1;                                         // --seed
    bool offline = false;                                      // --offline
    std::optional<int> level;                                  // --level N (with --country, as a player who chose one)
    std::optional<std::string> country;                        // --country
    double seconds = 30;                                       // --seconds: how long the run plays
    bool autopilot = false;                                    // --autopilot: the careful driver drives too
    std::vector<std::pair<std::string, StoredValue>> profile;  // the saved progress at the start
    std::vector<std::string> actions;                          // script lines, "SECONDS VERB ARGS"

    // The options of the headless runner, for a profile folder.
    RunOptions options(const std::string& profileDir) const;
    std::string args() const;  // as the command line gives them
    // The whole plan as a script file; `header` lines become comments on top.
    std::string text(const std::vector<std::string>& header = {}) const;
    // Reads a plan from a script file's text; on failure nullopt and `error` says where.
    static std::optional<RunPlan> parse(const std::string& text, const std::string& fileName, std::string& error);

    // "12.35" for a time on the monkey's grid of frames.
    static std::string time(double seconds);
    static double timeOf(const std::string& action);
    static std::string withTime(const std::string& action, double seconds);
};

}  // namespace ml
