/*
 * Builds journey descriptions as JSON text, runs them through the level parser and then the
 * whole-journey check, and compares the first error reported with the one expected. The table
 * starts from one valid journey and spoils it through the builder's arguments or by text
 * replacement, so a case depends on the exact wording of the base text. The second test loads the
 * JSON files in the levels folder from disk and expects each to be accepted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "world/levels/JourneyChecks.h"
#include "world/levels/LevelFile.h"

namespace ml {

namespace {

// A small journey that passes every check; each case below spoils one thing.
std::string journey(const std::string& extraMarkers, const std::string& aiTrains = "", bool siding = true) {
    // This marker comes first in the array, so the siding's GameOver is index 1. The expected text
    // "$.markers[1].at" relies on that order.
    std::string markers = R"({"name": "80", "at": 20})";
    if (siding) markers += R"(, {"name": "GameOver", "line": "junction1", "at": 250})";
    markers += extraMarkers;
    return R"({"title": "t", "route": "1L", "timer": 300,
      "lines": [{"id": "main", "start": [0, 0, 0], "segments": [{"straight": 4000}]},
                {"id": "loop", "beside": "main", "offset": -7, "from": 1000, "to": 3900}],
      "junctions": [{"at": 600, "branch": [{"curve": 100, "radius": 200, "turn": "left"}, {"straight": 200}]}],
      "markers": [)" +
           markers + R"(],
      "signals": [{"id": "S1", "at": 1500, "warn": 300}, {"id": "S2", "at": 2800}],
      "aiTrains": [)" +
           (aiTrains.empty() ? R"({"line": "loop", "start": 1100, "stop": 1700, "signalOn": 900, "signal": "S1"},
                    {"line": "loop", "at": 1500, "start": 2300, "signalOn": 1700, "signal": "S2"})"
                             : aiTrains) +
           R"(],
      "stations": [{"name": "A", "at": 3500, "view": {"offset": [-20, 8, -40]}}]})";
}

// Swaps the first occurrence and leaves later ones alone. A missing `from` fails the test, because
// a case whose edit no longer matches the base text would otherwise run on an unspoiled journey.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Parser and journey check append to the same list, so a parse error comes first and hides
// whatever the check would say. The check runs only when the parser returned a level.
std::string firstError(const std::string& text) {
    std::vector<std::string> errors;
    auto level = parseLevelText(text, "j.json", errors);
    if (level) checkWholeJourney(*level, errors);
    return errors.empty() ? "" : errors[0];
}

}  // namespace

TEST(JourneyChecks, ReportWhatKeepsAJourneyFromBeingDriven) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // empty: valid
    };
    // The positions carry the cases. GameOver at 20 m on a 200 m radius lies 200 * (1 - cos 0.1),
    // about 1 m, to the side, which is the distance in the message. The minimum speed set at 1000
    // and ended at 2000 covers signal S1 at 1500, while the one set at 3000 still holds at the
    // station at 3500.
    const Case cases[] = {
        {"valid", journey(""), ""},
        {"siding without an end", journey("", "", false),
         "$.junctions[0]: the branch not taken runs into its buffer stop"},
        {"stray window marker", journey(R"(, {"name": "FirstRight", "at": 300})"),
         "opens or closes a turn window out of turn"},
        {"second train while the first is current",
         journey("", R"({"line": "loop", "start": 1100, "signalOn": 900, "signal": "S1"},
                        {"line": "loop", "at": 1500, "start": 2300, "signalOn": 1700, "signal": "S2"})"),
         "$.aiTrains[1].start: at 2300 m the controller's current computer train is aiTrains[0]"},
        {"train started after its signal",
         journey("", R"({"line": "loop", "start": 1600, "stop": 1700, "signalOn": 900, "signal": "S1"},
                        {"line": "loop", "at": 1500, "start": 2300, "signalOn": 1700, "signal": "S2"})"),
         "is not started before it"},
        {"siding that never leaves the main line",
         replaced(journey(""), R"([{"curve": 100, "radius": 200, "turn": "left"}, {"straight": 200}])",
                  R"([{"straight": 300}])"),
         "$.junctions[0].branch: the branch not taken never gets 8 m away from the main line"},
        {"siding end where the main line runs",
         replaced(journey(""), R"({"name": "GameOver", "line": "junction1", "at": 250})",
                  R"({"name": "GameOver", "line": "junction1", "at": 20})"),
         "$.markers[1].at: the siding's \"GameOver\" stands 1 m from the main line"},
        {"locked turn buttons at the last junction",
         replaced(journey(""), R"({"at": 600,)", R"({"at": 600, "stopTurn": true,)"), ""},
        {"locked turn buttons before a later junction",
         replaced(replaced(journey(R"(, {"name": "GameOver", "line": "junction2", "at": 250})"), R"("route": "1L")",
                           R"("route": "1L2R")"),
                  R"("junctions": [{"at": 600,)",
                  R"("junctions": [{"at": 600, "stopTurn": true,)"
                  R"( "branch": [{"curve": 100, "radius": 200, "turn": "left"}, {"straight": 200}]}, {"at": 3200,)"),
         "$.junctions[0].stopTurn: the turn buttons stay locked after this junction"},
        {"minimum speed at a stop",
         journey(R"(, {"name": "Min", "at": 3000, "behaviour": "Min_SpeedLimit", "Min_Speed_Limit": 40})"),
         "$.stations[0]: a minimum speed of 40 is in force at the stop"},
        {"minimum speed at a red signal",
         journey(R"(, {"name": "Min", "at": 1000, "behaviour": "Min_SpeedLimit", "Min_Speed_Limit": 30},
                   {"name": "Min0", "at": 2000, "behaviour": "Min_SpeedLimit"})"),
         "is in force where the train may wait at signal \"S1\""},
    };
    for (const Case& c : cases) {
        std::string e = firstError(c.text);
        // Valid cases must give no error at all. The others match a part of the message, so
        // wording around that part may change freely.
        if (!*c.expected)
            EXPECT_EQ(e, "") << c.what;
        else
            EXPECT_NE(e.find(c.expected), std::string::npos) << c.what << ": " << e;
    }
}

TEST(JourneyChecks, EveryShippedJourneyPasses) {
    int files = 0;
    for (auto& f : std::filesystem::directory_iterator(MAINLINE_SOURCE_DIR "/levels")) {
        if (f.path().extension() != ".json") continue;
        ++files;
        std::vector<std::string> errors;
        EXPECT_TRUE(loadLevelFile(f.path().string(), errors)) << f.path() << ": " << (errors.empty() ? "" : errors[0]);
    }
    // Guards the loop above: a wrong or empty folder would otherwise pass without loading
    // anything. Adding or removing a journey means changing this number.
    EXPECT_EQ(files, 12);
}

}  // namespace ml
