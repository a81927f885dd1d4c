#pragma once
// Which of the player train's eight parallel waypoint arrays to follow, from the
// level's route code and the junction turn flags taken so far.
#include <cstddef>
#include <string>

namespace ml {

// The eight waypoint arrays of TrainScript.
enum class TrainPath {
    path,
    firstRightPath,
    firstLeftPath,
    secondRightPath,
    secondLeftPath,
    thirdLeftPath,
    thirdRightPath,
    fourthRightPath
};

const char* trainPathName(TrainPath p);

struct TurnFlags {
    bool R1 = false, R2 = false, R3 = false, R4 = false;
    bool L1 = false, L2 = false, L3 = false, L4 = false;
    // The eight turn flags of GameManager as they stand now.
    static TurnFlags current();
};

struct RouteChoice {
    enum class Kind {
        Follow,   // follow `path` this frame
        NoMatch,  // stand this frame; the caller's reach test (distance 0) advances the index
        Nothing,  // unknown route code or route finished: no motion, no turn, no index change
    };
    Kind kind = Kind::Nothing;
    TrainPath path = TrainPath::path;

    friend bool operator==(const RouteChoice&, const RouteChoice&) = default;
    static RouteChoice follow(TrainPath p) { return {Kind::Follow, p}; }
    static RouteChoice noMatch() { return {Kind::NoMatch, TrainPath::path}; }
    static RouteChoice nothing() { return {Kind::Nothing, TrainPath::path}; }
};

class RouteTable {
public:
    // Pure: the route code is compared exactly, letter case included.
    static RouteChoice select(const std::string& totalTurns, const TurnFlags& flags, int currentPoint,
                              std::size_t pathLength);
    static bool isKnownCode(const std::string& totalTurns);
};

}  // namespace ml
