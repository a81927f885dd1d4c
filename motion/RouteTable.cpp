#include "motion/RouteTable.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "state/GameManager.h"

namespace ml {

namespace {

enum class Flag { R1, R2, R3, R4, L1, L2, L3 };

bool isSet(const TurnFlags& f, Flag which) {
    switch (which) {
        case Flag::R1:
            return f.R1;
        case Flag::R2:
            return f.R2;
        case Flag::R3:
            return f.R3;
        case Flag::R4:
            return f.R4;
        case Flag::L1:
            return f.L1;
        case Flag::L2:
            return f.L2;
        case Flag::L3:
            return f.L3;
    }
    return false;
}

// One route: the flags it examines in the order its turns are taken, and the
// array of each state "after turn k" (k = 0: no turn taken). A row may examine
// more flags than it has states ("1L2R3R4R" requires R4 to stay clear).
struct Route {
    const char* code;
    std::vector<Flag> examined;
    std::vector<TrainPath> states;
};

using P = TrainPath;
using F = Flag;

const std::vector<Route>& routes() {
    static const std::vector<Route> table{
        // "1L" examines R1, not L1; "1L_Turn" is the variant that examines L1.
        {"1L", {F::R1}, {P::firstLeftPath, P::path}},
        {"1L_Turn", {F::L1}, {P::firstLeftPath, P::path}},
        {"1L2R", {F::L1, F::R1}, {P::firstRightPath, P::firstLeftPath, P::path}},
        {"1R2L", {F::R1, F::L1}, {P::firstRightPath, P::firstLeftPath, P::path}},
        {"1L2L3L", {F::L1, F::L2, F::L3}, {P::firstLeftPath, P::secondLeftPath, P::thirdLeftPath, P::path}},
        // The middle states of this route follow the pattern of "1R2L3R" and
        // "1L2R3L4L": each turn moves on to the next array of the side just
        // taken (R1 → firstLeftPath, R1 L1 → secondRightPath, R1 L1 R2 →
        // secondLeftPath), so the route can be driven from start to end.
        {"1R2L3R4L",
         {F::R1, F::L1, F::R2, F::L2},
         {P::firstRightPath, P::firstLeftPath, P::secondRightPath, P::secondLeftPath, P::path}},
        {"100", {}, {P::path}},
        {"1R2R3R4R",
         {F::R1, F::R2, F::R3, F::R4},
         {P::firstRightPath, P::secondRightPath, P::thirdRightPath, P::fourthRightPath, P::path}},
        {"1L2R3R", {F::L1, F::R1, F::R2}, {P::firstLeftPath, P::firstRightPath, P::secondRightPath, P::path}},
        {"1L2R3L4L",
         {F::L1, F::R1, F::L2, F::L3},
         {P::firstLeftPath, P::firstRightPath, P::secondLeftPath, P::thirdLeftPath, P::path}},
        {"1R2L3R", {F::R1, F::L1, F::R2}, {P::firstRightPath, P::firstLeftPath, P::secondRightPath, P::path}},
        {"1R2R3L4L5R",
         {F::R1, F::R2, F::L1, F::L2, F::R3},
         {P::firstRightPath, P::secondRightPath, P::firstLeftPath, P::secondLeftPath, P::thirdRightPath, P::path}},
        {"1L2R3R4R",
         {F::L1, F::R1, F::R2, F::R3, F::R4},
         {P::firstLeftPath, P::firstRightPath, P::secondRightPath, P::thirdRightPath, P::path}},
        {"1L2R3R4R5R",
         {F::L1, F::R1, F::R2, F::R3, F::R4},
         {P::firstLeftPath, P::firstRightPath, P::secondRightPath, P::thirdRightPath, P::fourthRightPath, P::path}},
        {"1L2R3L", {F::L1, F::R1, F::L2}, {P::firstLeftPath, P::firstRightPath, P::secondLeftPath, P::path}},
    };
    return table;
}

const Route* find(const std::string& code) {
    for (const auto& r : routes())
        if (code == r.code) return &r;
    return nullptr;
}

}  // namespace

const char* trainPathName(TrainPath p) {
    switch (p) {
        case P::path:
            return "path";
        case P::firstRightPath:
            return "firstRightPath";
        case P::firstLeftPath:
            return "firstLeftPath";
        case P::secondRightPath:
            return "secondRightPath";
        case P::secondLeftPath:
            return "secondLeftPath";
        case P::thirdLeftPath:
            return "thirdLeftPath";
        case P::thirdRightPath:
            return "thirdRightPath";
        case P::fourthRightPath:
            return "fourthRightPath";
    }
    return "?";
}

TurnFlags TurnFlags::current() {
    TurnFlags f;
    f.R1 = GameManager::isFirstRightTurn;
    f.R2 = GameManager::isSecondRightTurn;
    f.R3 = GameManager::isThridRightTurn;
    f.R4 = GameManager::isFourthRightTurn;
    f.L1 = GameManager::isFirstLeftTurn;
    f.L2 = GameManager::isSecondLeftTurn;
    f.L3 = GameManager::isThirdLeftTurn;
    f.L4 = GameManager::isFourthLeftTurn;
    return f;
}

bool RouteTable::isKnownCode(const std::string& totalTurns) {
    return find(totalTurns) != nullptr;
}

RouteChoice RouteTable::select(const std::string& totalTurns, const TurnFlags& flags, int currentPoint,
                               std::size_t pathLength) {
    const Route* route = find(totalTurns);
    if (!route) return RouteChoice::nothing();
    if (currentPoint < 0 || static_cast<std::size_t>(currentPoint) >= pathLength) return RouteChoice::nothing();

    // The state "after turn k": the first k examined flags set, the rest clear.
    std::size_t k = 0;
    while (k < route->examined.size() && isSet(flags, route->examined[k])) ++k;
    for (std::size_t j = k; j < route->examined.size(); ++j)
        if (isSet(flags, route->examined[j])) return RouteChoice::noMatch();
    if (k >= route->states.size()) return RouteChoice::noMatch();
    return RouteChoice::follow(route->states[k]);
}

}  // namespace ml
