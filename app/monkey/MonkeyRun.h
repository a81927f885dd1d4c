#pragma once
// One run of the game in a child process of its own, so that a crash, a
// sanitizer report or a hang is an outcome rather than the end of the monkey.
// The child plays the plan's script (or makes one up as it goes), checks the
// rules after every frame and, once the time is up, looks for the way home.
#include <optional>
#include <string>
#include <vector>

#include "app/monkey/RunPlan.h"

namespace ml {

struct RunOutcome {
    enum class Kind { Passed, Broken, Crashed, Hung, Unusable };
    Kind kind = Kind::Passed;
    std::string rule;                  // the rule broken ("crash" and "hang" for those)
    std::string detail;                // what was seen
    double at = 0;                     // seconds into the run
    std::vector<std::string> actions;  // the script lines played (made up ones included)
    std::string output;                // the end of what the child wrote to stderr
    std::vector<std::string> seen;     // scenes entered and journeys ended ("scene Level3", "gameOver")

    bool failed() const { return kind == Kind::Broken || kind == Kind::Crashed || kind == Kind::Hung; }
    // The same fault: the same rule broken (any crash counts as any other; ad cards of the same kinds).
    bool sameFailure(const RunOutcome& o) const {
        return failed() && kind == o.kind && rule == o.rule && (rule != "ad-cards" || detail == o.detail);
    }
};

class MonkeyRun {
public:
    struct Setup {
        RunPlan plan;
        std::string profileDir;            // must exist
        bool writeProfile = false;         // write plan.profile into a fresh store first (replays)
        std::optional<unsigned> handSeed;  // make up input with this seed instead of playing plan.actions
        double hangSeconds = 120;          // wall-clock seconds before the child counts as hung
        std::vector<std::string> ignore;   // rules not to stop at (a known fault hides the next ones)
    };
    static RunOutcome run(const Setup& setup);

private:
    static int playHere(const Setup& setup, int out);
};

}  // namespace ml
