/*
 * Searches for a shorter list by trial: each candidate goes to the caller's test and replaces the
 * list if the failure is still there. Dropping comes first, so that the slower search over times
 * has fewer actions to handle. Both passes share one budget of tries.
 */
#include "app/monkey/Shrinker.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/monkey/RunPlan.h"

namespace ml {

// Walks the list once, noting what is held and whether the app is paused. If a "hold" was dropped,
// its "release" goes too; a hold that is never released stays. A second pause in a row is also
// left out.
std::vector<std::string> Shrinker::wellFormed(const std::vector<std::string>& actions) {
    std::vector<std::string> out, held;
    bool paused = false;
    for (const std::string& a : actions) {
        std::istringstream w(a);
        std::string at, verb, name, arg;
        w >> at >> verb >> name >> arg;
        if (verb == "hold" || (verb == "key" && arg == "down")) {
            held.push_back(verb + " " + name);
        } else if (verb == "release" || (verb == "key" && arg == "up")) {
            auto it = std::find(held.begin(), held.end(), (verb == "release" ? "hold " : "key ") + name);
            if (it == held.end()) continue;
            held.erase(it);
        } else if (verb == "app" && name == "resume") {
            if (!paused) continue;
            paused = false;
        } else if (verb == "app" && name == "pause") {
            if (paused) continue;
            paused = true;
        }
        out.push_back(a);
    }
    return out;
}

std::vector<std::string> Shrinker::shrink(std::vector<std::string> actions, const StillFails& fails, int budget,
                                          double grid) {
    int tries = 0;
    // Tidies the candidate in place, so an accepted list is exactly the one that was tested. Once
    // the budget is used up, the test is no longer called.
    auto attempt = [&](std::vector<std::string>& candidate) {
        if (grid > 0) candidate = wellFormed(candidate);
        return tries++ < budget && fails(candidate);
    };
    // Drop actions.
    for (std::size_t chunk = std::max<std::size_t>(actions.size() / 2, 1); chunk >= 1 && tries < budget; chunk /= 2) {
        for (std::size_t i = 0; i < actions.size() && tries < budget;) {
            std::vector<std::string> candidate(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(i));
            std::size_t end = std::min(actions.size(), i + chunk);
            candidate.insert(candidate.end(), actions.begin() + static_cast<std::ptrdiff_t>(end), actions.end());
            if (attempt(candidate))
                actions = std::move(candidate);
            else
                i += chunk;
        }
        if (chunk == 1) break;
    }
    // Move times: each action, and all after it with it, as early as the failure allows
    // (the gaps between actions close up; what depends on them stays as it was).
    for (std::size_t i = 0; grid > 0 && i < actions.size() && tries < budget; ++i) {
        const double gap = RunPlan::timeOf(actions[i]) - (i == 0 ? 0 : RunPlan::timeOf(actions[i - 1]));
        auto shifted = [&](double by) {
            auto candidate = actions;
            for (std::size_t j = i; j < candidate.size(); ++j)
                candidate[j] = RunPlan::withTime(candidate[j], std::max(0.0, RunPlan::timeOf(candidate[j]) - by));
            return candidate;
        };
        if (gap < grid / 2) continue;
        // Closing the whole gap is tried first, as one success settles this action.
        if (auto c = shifted(gap); attempt(c)) {
            actions = std::move(c);
            continue;
        }
        // Bisect the shift: `lo` still fails (nothing moved), `hi` does not.
        double lo = 0, hi = gap;
        // With a grid of 0.1 and a gap of 0.8 the first try moves by 0.4. If that still fails, the
        // new times become the starting point and the remaining 0.4 is searched from 0 again. It
        // stops when about one step is left.
        while (hi - lo > grid * 1.5 && tries < budget) {
            double mid = lo + std::round((hi - lo) / 2 / grid) * grid;
            if (auto c = shifted(mid); attempt(c)) {
                actions = std::move(c);
                hi -= mid;
                lo = 0;
            } else {
                hi = mid;
            }
        }
    }
    return actions;
}

}  // namespace ml
