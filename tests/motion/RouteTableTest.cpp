/*
 * Checks which path array RouteTable::select() picks for a route code, the turn flags set so far
 * and the position on the current path. Each row of one large table is a complete case: flagsOf()
 * turns its flag words into TurnFlags, select() makes the choice, and describe() turns the result
 * into a word to compare. No state passes from one row to the next, so rows can be added or moved
 * freely. A last check counts the codes the table knows.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "motion/RouteTable.h"

namespace ml {
namespace {

// Takes flag names separated by spaces, in any order. An empty text names none and leaves the
// flags as TurnFlags creates them.
TurnFlags flagsOf(const std::string& text) {
    TurnFlags f;
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        bool* slot = w == "R1"   ? &f.R1
                     : w == "R2" ? &f.R2
                     : w == "R3" ? &f.R3
                     : w == "R4" ? &f.R4
                     : w == "L1" ? &f.L1
                     : w == "L2" ? &f.L2
                     : w == "L3" ? &f.L3
                     : w == "L4" ? &f.L4
                                 : nullptr;
        // A misspelt flag is reported instead of being skipped, because the row would otherwise
        // test another state than the one written and might still pass. The failure does not stop
        // the loop.
        if (!slot)
            ADD_FAILURE() << "bad flag " << w;
        else
            *slot = true;
    }
    return f;
}

// Only a Follow result carries a path worth naming. The other two kinds get words of their own, so
// a row can tell "no match", a known code with unexpected flags, from "nothing", an unknown code
// or a finished path.
std::string describe(const RouteChoice& c) {
    switch (c.kind) {
        case RouteChoice::Kind::Follow:
            return trainPathName(c.path);
        case RouteChoice::Kind::NoMatch:
            return "no match";
        case RouteChoice::Kind::Nothing:
            return "nothing";
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
    // when a new kind is left out.
    return "?";
}

struct Case {
    const char* code;
    const char* flags;
    const char* want;  // an array name, "no match" or "nothing"
    // These defaults put the train at the start of a ten-point path, so rows that give no numbers
    // test the code and flags alone.
    int point = 0;
    std::size_t length = 10;
};

TEST(RouteTable, EveryCodeAndItsEdges) {
    // Digits in a code count the turns along the route, while digits in flags and array names
    // count the turns on one side. In "1L2R3L4L" with L1 and R1 set, the third turn is next; it is
    // the second to the left, hence secondLeftPath. When the last turn is done the choice is
    // "path". "1L2R" does not follow this reading: it begins with firstRightPath and goes to
    // firstLeftPath after L1. In rows with numbers, a point equal to the length is already past
    // the end: 9 of 10 still gives a path, 10 of 10 gives nothing.
    const std::vector<Case> cases{
        // "1L" examines R1, not L1.
        {"1L", "", "firstLeftPath"},
        {"1L", "L1", "firstLeftPath"},
        {"1L", "R1", "path"},
        {"1L", "R1 L1 R2 L3", "path"},
        {"1L_Turn", "", "firstLeftPath"},
        {"1L_Turn", "L1", "path"},
        {"1L_Turn", "R1", "firstLeftPath"},
        // "1L2R" and "1R2L" select the same arrays; only the first side differs.
        {"1L2R", "", "firstRightPath"},
        {"1L2R", "L1", "firstLeftPath"},
        {"1L2R", "L1 R1", "path"},
        {"1L2R", "R1", "no match"},  // out of route order
        {"1R2L", "", "firstRightPath"},
        {"1R2L", "R1", "firstLeftPath"},
        {"1R2L", "R1 L1", "path"},
        {"1R2L", "L1", "no match"},
        {"1L2L3L", "", "firstLeftPath"},
        {"1L2L3L", "L1", "secondLeftPath"},
        {"1L2L3L", "L1 L2", "thirdLeftPath"},
        {"1L2L3L", "L1 L2 L3", "path"},
        {"1L2L3L", "L1 L3", "no match"},
        // The three middle states are ours: each turn moves on to the next array.
        {"1R2L3R4L", "", "firstRightPath"},
        {"1R2L3R4L", "R1", "firstLeftPath"},
        {"1R2L3R4L", "R1 L1", "secondRightPath"},
        {"1R2L3R4L", "R1 L1 R2", "secondLeftPath"},
        {"1R2L3R4L", "R1 L1 R2 L2", "path"},
        {"1R2L3R4L", "L1", "no match"},
        {"100", "", "path"},
        {"100", "R1 R2 R3 R4 L1 L2 L3 L4", "path"},
        {"1R2R3R4R", "", "firstRightPath"},
        {"1R2R3R4R", "R1", "secondRightPath"},
        {"1R2R3R4R", "R1 R2", "thirdRightPath"},
        {"1R2R3R4R", "R1 R2 R3", "fourthRightPath"},
        {"1R2R3R4R", "R1 R2 R3 R4", "path"},
        {"1R2R3R4R", "R2", "no match"},
        {"1L2R3R", "", "firstLeftPath"},
        {"1L2R3R", "L1", "firstRightPath"},
        {"1L2R3R", "L1 R1", "secondRightPath"},
        {"1L2R3R", "L1 R1 R2", "path"},
        {"1L2R3L4L", "", "firstLeftPath"},
        {"1L2R3L4L", "L1", "firstRightPath"},
        {"1L2R3L4L", "L1 R1", "secondLeftPath"},
        {"1L2R3L4L", "L1 R1 L2", "thirdLeftPath"},
        {"1L2R3L4L", "L1 R1 L2 L3", "path"},
        {"1R2L3R", "", "firstRightPath"},
        {"1R2L3R", "R1", "firstLeftPath"},
        {"1R2L3R", "R1 L1", "secondRightPath"},
        {"1R2L3R", "R1 L1 R2", "path"},
        {"1R2R3L4L5R", "", "firstRightPath"},
        {"1R2R3L4L5R", "R1", "secondRightPath"},
        {"1R2R3L4L5R", "R1 R2", "firstLeftPath"},
        {"1R2R3L4L5R", "R1 R2 L1", "secondLeftPath"},
        {"1R2R3L4L5R", "R1 R2 L1 L2", "thirdRightPath"},
        {"1R2R3L4L5R", "R1 R2 L1 L2 R3", "path"},
        // "1L2R3R4R" also examines R4, which must stay clear.
        {"1L2R3R4R", "", "firstLeftPath"},
        {"1L2R3R4R", "L1", "firstRightPath"},
        {"1L2R3R4R", "L1 R1", "secondRightPath"},
        {"1L2R3R4R", "L1 R1 R2", "thirdRightPath"},
        {"1L2R3R4R", "L1 R1 R2 R3", "path"},
        {"1L2R3R4R", "L1 R1 R2 R3 R4", "no match"},
        {"1L2R3R4R", "R4", "no match"},
        {"1L2R3R4R5R", "", "firstLeftPath"},
        {"1L2R3R4R5R", "L1", "firstRightPath"},
        {"1L2R3R4R5R", "L1 R1", "secondRightPath"},
        {"1L2R3R4R5R", "L1 R1 R2", "thirdRightPath"},
        {"1L2R3R4R5R", "L1 R1 R2 R3", "fourthRightPath"},
        {"1L2R3R4R5R", "L1 R1 R2 R3 R4", "path"},
        {"1L2R3L", "", "firstLeftPath"},
        {"1L2R3L", "L1", "firstRightPath"},
        {"1L2R3L", "L1 R1", "secondLeftPath"},
        {"1L2R3L", "L1 R1 L2", "path"},
        {"1L2R3L", "L1 L2", "no match"},
        // Flags a row does not examine are ignored; the fourth left flag by every row.
        {"1L2R", "L1 R2 R3 L4", "firstLeftPath"},
        {"1R2R3R4R", "R1 L4", "secondRightPath"},
        // Codes outside the table: exact, case-sensitive comparison.
        {"1l2r", "", "nothing"},
        {"1L2R ", "", "nothing"},
        {"", "", "nothing"},
        {"1R2L3R4L5R", "", "nothing"},
        // End of path: nothing for every code, "100" included.
        {"100", "", "path", 9, 10},
        {"100", "", "nothing", 10, 10},
        {"1L2R", "L1", "nothing", 10, 10},
        {"1L2R", "R1", "nothing", 12, 10},  // no match never outlives the route
        {"1L", "", "nothing", 0, 0},
    };
    for (const Case& c : cases) {
        // The end of the path outweighs the flags: "1L2R" with R1 alone is "no match" at point 0
        // but "nothing" at point 12 of 10.
        RouteChoice got = RouteTable::select(c.code, flagsOf(c.flags), c.point, c.length);
        // The code is printed in quotes so that a trailing space, as in "1L2R ", can be seen in a
        // failure message. Flags and point are added because many rows share a code.
        EXPECT_EQ(describe(got), c.want) << '"' << c.code << "\" flags {" << c.flags << "} point " << c.point;
    }
    // Every one of the fifteen codes is known.
    int known = 0;
    // Each true result adds 1 to the count, so a single unknown code lowers the sum to 14. The
    // message then shows only the total, not which code is missing. A code added to the table
    // needs an entry here and a higher total below.
    for (const char* code : {"1L", "1L_Turn", "1L2R", "1R2L", "1L2L3L", "1R2L3R4L", "100", "1R2R3R4R", "1L2R3R",
                             "1L2R3L4L", "1R2L3R", "1R2R3L4L5R", "1L2R3R4R", "1L2R3R4R5R", "1L2R3L"})
        known += RouteTable::isKnownCode(code);
    EXPECT_EQ(known, 15);
}

}  // namespace
}  // namespace ml
