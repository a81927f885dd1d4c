#pragma once
// Makes a failing script short: first drops actions (halves, then quarters,
// down to single lines) while the failure stays, then moves each remaining
// action, with all that follow it, as early as it can go.
#include <functional>
#include <string>
#include <vector>

namespace ml {

class Shrinker {
public:
    // True when the script (lines "SECONDS VERB ARGS") still shows the failure.
    using StillFails = std::function<bool(const std::vector<std::string>& actions)>;
    // `budget` bounds the number of tries; `grid` is the smallest step of time (0: lines
    // without times, only dropped).
    // Drops what no player could do once its other half is gone: a release of nothing
    // held, a key let go that is not down, a return from the background without leaving.
    static std::vector<std::string> wellFormed(const std::vector<std::string>& actions);
    static std::vector<std::string> shrink(std::vector<std::string> actions, const StillFails& fails, int budget,
                                           double grid);
};

}  // namespace ml
