#pragma once
// One monkey session: a fresh or a veteran profile, played in one to four runs
// with the clock moved on between them, online or offline. When a run breaks
// a rule the session replays it and shrinks its script to the shortest one
// that still breaks the same rule.
#include <map>
#include <string>

#include "app/monkey/MonkeyRun.h"
#include "app/monkey/RunPlan.h"

namespace ml {

class MonkeySession {
public:
    struct Options {
        double seconds = 60;  // of play per session, over all its runs
        double hangSeconds = 120;
        int shrinkTries = 400;
        std::string workDir;              // scratch folder for profiles
        std::vector<std::string> ignore;  // rules not to stop at
        bool trace = false;               // every run's script in the report, failed or not
        double finishers = 0.15;          // the share of sessions where the autopilot drives a journey
    };
    struct Report {
        bool failed = false;
        std::string rule;
        std::string summary;  // one line
        std::string script;   // the shrunk run as a script file
        int runs = 0;
        std::map<std::string, int> seen;  // scenes entered and journeys ended, over all runs
        std::string trace;                // with Options::trace
    };
    static Report play(unsigned seed, const Options& options);
    // Plays a saved plan once, rules checked; a failed outcome if a rule broke.
    static RunOutcome replay(const RunPlan& plan, const std::string& workDir, double hangSeconds,
                             const std::vector<std::string>& ignore = {});
};

}  // namespace ml
