/*
 * Reduces failing action lists to short ones and checks what is left. The tests pass
 * Shrinker::shrink() a predicate that plays the part of a failing run, so the needed actions are
 * known in advance and no game is started. wellFormed() is tested apart, on lists where one half
 * of a pair has lost its partner.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/monkey/RunPlan.h"
#include "app/monkey/Shrinker.h"

namespace ml {
namespace {

bool has(const std::vector<std::string>& v, const std::string& verbAndArgs, double notBefore = 0) {
    return std::any_of(v.begin(), v.end(), [&](const std::string& a) {
        // The time is cut off at the first space and the rest compared as a whole. The tiny
        // tolerance keeps a time such as 2.00 from missing its limit through floating-point
        // rounding.
        return a.substr(a.find(' ') + 1) == verbAndArgs && RunPlan::timeOf(a) >= notBefore - 1e-9;
    });
}

TEST(Shrinker, KeepsOnlyTheActionsTheFailureNeedsAtTheirEarliestTimes) {
    // Fails when "tap a" comes and "tap b" follows at 2 s or later; everything else is noise.
    std::vector<std::string> actions;
    for (int i = 0; i < 60; ++i) actions.push_back(RunPlan::time(i * 0.15) + " tap noise" + std::to_string(i));
    // Thirty noise actions come before this one, the next of them being at 30 * 0.15 = 4.50 s, so
    // the list stays in time order.
    actions.insert(actions.begin() + 30, "4.50 tap a");
    actions.push_back("9.20 tap b");
    int calls = 0;
    auto fails = [&](const std::vector<std::string>& v) {
        ++calls;
        return has(v, "tap a") && has(v, "tap b", 2.0);
    };
    auto shrunk = Shrinker::shrink(actions, fails, 1000, 0.05);
    // Both times move as far forward as the predicate allows: "tap a" from 4.50 to 0.00, "tap b"
    // from 9.20 to its limit of 2.00.
    EXPECT_EQ(shrunk, (std::vector<std::string>{"0.00 tap a", "2.00 tap b"}));
    EXPECT_LT(calls, 200);
}

TEST(Shrinker, StopsAtItsBudgetWithAScriptThatStillFails) {
    std::vector<std::string> actions;
    for (int i = 0; i < 40; ++i) actions.push_back(RunPlan::time(i) + " tap w" + std::to_string(i));
    auto fails = [](const std::vector<std::string>& v) { return has(v, "tap w7"); };
    // Three tries cannot single out one action among 40, so only a shorter list that still fails
    // is expected, not the shortest.
    auto shrunk = Shrinker::shrink(actions, fails, 3, 0.05);
    EXPECT_TRUE(fails(shrunk));
    EXPECT_LT(shrunk.size(), actions.size());
}

TEST(Shrinker, DropsTheOtherHalfOfWhatWasRemoved) {
    // An end without a start is dropped, and so is a repeated start or end. A start without an end
    // may stay, as "key h down" does in the last row.
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"1.00 release a", "2.00 hold a", "3.00 release a"}, {"2.00 hold a", "3.00 release a"}},
        {{"1.00 key escape up", "2.00 key escape down", "2.10 key escape up", "2.20 key escape up"},
         {"2.00 key escape down", "2.10 key escape up"}},
        {{"1.00 app resume", "2.00 app pause", "3.00 app pause", "4.00 app resume", "5.00 app resume"},
         {"2.00 app pause", "4.00 app resume"}},
        {{"1.00 hold @3,4", "2.00 release @3,4", "3.00 key h down"},
         {"1.00 hold @3,4", "2.00 release @3,4", "3.00 key h down"}},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(Shrinker::wellFormed(in), out) << in.front();
}

}  // namespace
}  // namespace ml
