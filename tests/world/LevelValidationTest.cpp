// Broken level files and the message each must give; the levels command; the
// compiled scene's names, waypoint arrays and markers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/LevelsCommand.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "world/levels/LevelValidator.h"
#include "motion/TrainScript.h"
#include "platform/TriggerVolume.h"
#include "support/GameRuntime.h"
#include "trackside/TrainDetectingScript.h"

namespace ml {
namespace {

// A valid level that the cases below break in one place each.
const char* kGood = R"({
  "route": "1L2R", "timer": 240,
  "lines": [{"id": "main", "start": [0, 0, 0], "segments": [{"straight": 400}, {"curve": 100, "radius": 300, "turn": "left"}, {"straight": 600}]},
            {"id": "loop", "beside": "main", "offset": -7}],
  "junctions": [{"at": 300, "branch": [{"straight": 300}]}, {"at": 700, "branch": [{"straight": 200}]}],
  "markers": [{"name": "120", "at": 50}, {"name": "W", "at": 200, "behaviours": ["Turn_Signal_Ahead"], "Turn_Left": true}],
  "signals": [{"id": "S1", "at": 800}],
  "aiTrains": [{"line": "loop", "start": 100, "signalOn": 400, "signal": "S1"}],
  "stations": [{"name": "A", "at": 500, "view": {"offset": [-20, 8, -40]}}]
})";

// Swaps the first occurrence only. If the piece to replace is not in the text, a failure is
// recorded and the text comes back unchanged, so a case cannot quietly test the unbroken level
// after kGood has been edited. The text is taken by value, which leaves the caller's copy whole
// for the next case.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Parses a text and returns its errors, checking on the way that the two results agree: a level
// comes with no errors, and a refusal comes with at least one. Callers can therefore read an empty
// list as acceptance.
std::vector<std::string> errorsOf(const std::string& text) {
    std::vector<std::string> errors;
    auto level = parseLevelText(text, "test.json", errors);
    if (level)
        EXPECT_TRUE(errors.empty());
    else
        EXPECT_FALSE(errors.empty());
    return errors;
}

// The baseline for the cases below. Each of them makes a change to this text, so their messages
// mean something only while the unchanged text loads.
TEST(LevelValidation, GoodFileLoads) {
    std::vector<std::string> errors;
    auto level = parseLevelText(kGood, "test.json", errors);
    ASSERT_TRUE(level) << errors[0];
    EXPECT_EQ(level->route, "1L2R");
    EXPECT_EQ(level->markers.size(), 2u);
}

// Each case spoils the good level, or gives a small text of its own, and looks for its message
// among the errors. Other errors may come with it, since one change can upset several rules, but
// the form of every message is checked too.
TEST(LevelValidation, BrokenFilesNameThePlaceAndTheMend) {
    struct Case {
        std::string text;
        std::string message;  // a substring of the one expected message
    };
    const std::string g = kGood;
    // Some figures follow from the good level. Its main line is 400 + 100 + 600 = 1100 m long, so
    // a tunnel from 900 with length 500 would end at 1400, off the line. The loop runs 7 m beside
    // the main line, while an end 8 m wide reaches 4 m to each side; a width of 19 reaches 9.5 m
    // and takes it in. Moving the second junction from 700 to 200 puts it before the first, at
    // 300.
    const std::vector<Case> cases = {
        {g.substr(0, 120), "test.json: line 3, column 86: not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "$: expected an object"},
        {replaced(g, R"("timer": 240)", R"("timer": "240")"), "$.timer: expected a whole number, found a string"},
        {replaced(g, R"("timer": 240)", R"("timer": 0)"), "$.timer: value 0 is out of range 1 to 3600"},
        {replaced(g, R"("timer": 240)", R"("timer": 1e30)"), "$.timer: number out of range"},
        {replaced(g, R"("route": "1L2R", "timer": 240,)", R"("route": "1L2R",)"), "$.timer: missing; add \"timer\""},
        {replaced(g, R"("route": "1L2R")", R"("route": "1l2r")"), "$.route: \"1l2r\" is not a route code"},
        {replaced(g, R"("route": "1L2R")", R"("route": "1L2R3R")"),
         "$.junctions: route \"1L2R3R\" takes 3 turns but 2 junctions"},
        {replaced(g, R"({"name": "120", "at": 50})", R"({"name": "130", "at": 50})"),
         "$.markers[0].name: unknown marker name \"130\""},
        {replaced(g, R"("behaviours": ["Turn_Signal_Ahead"])", R"("behaviours": ["TurnSignalAhead"])"),
         "$.markers[1].behaviours[0]: unknown behaviour \"TurnSignalAhead\""},
        {replaced(g, R"("behaviours": ["Turn_Signal_Ahead"], )", ""),
         "$.markers[1]: \"Signal\", \"Turn_Left\" and \"Turn_Right\" belong to a Turn_Signal_Ahead"},
        {replaced(g, R"({"name": "120", "at": 50})", R"({"name": "120", "at": 5000})"),
         "$.markers[0].at: value 5000 is out of range 0 to"},
        {replaced(g, R"({"name": "120", "at": 50})", R"({"name": "120", "at": 50, "line": "side"})"),
         "$.markers[0].line: there is no line \"side\""},
        {replaced(g, R"({"name": "120", "at": 50})", R"({"name": "120"})"), "$.markers[0].at: missing"},
        {replaced(g, R"("curve": 100, "radius": 300)", R"("curve": 100, "radius": 5)"),
         "$.lines[0].segments[1].radius: value 5 is out of range"},
        {replaced(g, R"("curve": 100, "radius": 300, )", R"("curve": 100, )"),
         "$.lines[0].segments[1].radius: missing"},
        {replaced(g, R"("turn": "left")", R"("turn": "up")"), "$.lines[0].segments[1].turn: \"up\" is not a side"},
        {replaced(g, R"({"straight": 400})", R"({"straight": 400, "curve": 5})"),
         "a segment is either \"straight\" or \"curve\""},
        {replaced(g, R"("beside": "main")", R"("beside": "mian")"),
         "$.lines[1]: it follows line \"mian\", which does not exist"},
        {replaced(g, R"("id": "main")", R"("id": "first")"), "$.lines: there is no line with id \"main\""},
        {replaced(g, R"({"id": "loop", "beside": "main", "offset": -7})",
                  R"({"id": "loop", "beside": "loop2", "offset": -7}, {"id": "loop2", "beside": "loop", "offset": 3})"),
         "$.lines[1]: lines \"loop\" and \"loop2\" follow each other in a circle"},
        {replaced(g, R"("timer": 240,)", R"("timer": 240, "racer": {"line": "loop"},)"),
         "$.racer.line: the opponent's line passes 7 m from the end point, outside its width of 8 m; widen \"end\": "
         "{\"width\": 19}"},
        {replaced(g, R"("view": {"offset": [-20, 8, -40]})", R"("length": 80)"),
         "$.stations[0].view: a station stop needs a station view"},
        {replaced(g, R"("signal": "S1"})", R"("signal": "S2"})"), "$.aiTrains[0].signal: there is no signal \"S2\""},
        {replaced(g, R"("signalOn": 400, )", ""), "$.aiTrains[0].signalOn: missing"},
        {replaced(g, R"("aiTrains": [{"line": "loop", "start": 100, "signalOn": 400, "signal": "S1"}])",
                  R"("aiTrains": [])"),
         "$.signals[0]: signal \"S1\" is red and guarded but no computer train turns it green"},
        {replaced(g, R"("timer": 240,)", R"("timer": 240, "racer": {"line": "loop", "randomSpeeds": [50, 60]},)"),
         "$.racer.randomSpeeds: the top speed is drawn from four candidates; 2 given"},
        {replaced(g, R"("timer": 240,)", R"("timer": 240, "props": [{"mesh": "castle", "at": 10}],)"),
         "$.props[0].mesh: unknown mesh \"castle\""},
        {replaced(g, R"("timer": 240,)", R"("timer": 240, "tunnels": [{"from": 900, "length": 500}],)"),
         "$.tunnels[0]: value 1400 is out of range 500 to 1100; the tunnel must start and end on the main line"},
        {replaced(g, R"("timer": 240,)", R"("timer": 240, "timr": 3,)"), "$.timr: unknown member \"timr\""},
        {replaced(g, R"("timer": 240,)", R"("timer": 240, "timer": 30,)"), "$.timer: member \"timer\" is given twice"},
        {replaced(g, R"({"name": "120", "at": 50})", R"({"name": "120", "at": 50, "at": 60})"),
         "$.markers[0].at: member \"at\" is given twice"},
        {replaced(replaced(g, R"("timer": 240,)", R"("timer": 240, "boat": {"line": "loop", "start": 150},)"),
                  R"({"name": "120", "at": 50})", R"({"name": "120", "at": 50}, {"name": "BoatStart", "at": 150})"),
         "$.markers[1].name: a second \"BoatStart\": the boat's start marker is placed at its \"start\""},
        {replaced(g, R"({"name": "120", "at": 50})", R"({"name": "120", "at": 50}, {"name": "PlaneStart", "at": 150})"),
         "$.markers[1].name: \"PlaneStart\" starts an aircraft the level does not have"},
        {replaced(g, R"({"at": 700,)", R"({"at": 200,)"), "$.junctions[1].at: junctions must follow one another"},
        {replaced(g, R"({"at": 700, "branch": [{"straight": 200}]})", R"({"at": 700})"),
         "$.junctions[1].branch: missing"},
        {R"({"route": "1L", "timer": 60, "paths": {"path": [[0,0,10],[0,0,20],[0,0,30]], "firstLeftPath": [[0,0,10],[0,0,20]]}})",
         "$.paths.firstLeftPath: has 2 points but \"path\" has 3; the arrays are not parallel"},
        {R"({"route": "1L", "timer": 60, "paths": {"path": [[0,0,10],[0,0,20],[0,0,30]], "firstLeftPath": [[5,0,10],[5,0,20],[5,0,30]]}})",
         "$.paths.firstLeftPath[0]: does not start where \"path\" starts"},
        {R"({"route": "1L", "timer": 60, "paths": {"path": [[0,0,10],[0,0,20],[0,0,30]]}})",
         "$.paths.firstLeftPath: route \"1L\" follows this array but it is missing"},
        {R"({"route": "1L", "timer": 60, "paths": {"path": [[0,0,10],[0,"x",20]]}})",
         "$.paths.path[1][1]: expected a number"},
    };
    for (const auto& c : cases) {
        auto errors = errorsOf(c.text);
        bool found = false;
        // One matching error is enough, wherever it stands in the list, so the cases do not depend
        // on the order in which the rules are checked.
        for (auto& e : errors) found = found || e.find(c.message) != std::string::npos;
        // Collects all the errors, so that a failed case shows what was reported instead of the
        // expected message.
        std::string all;
        for (auto& e : errors) all += "\n  " + e;
        EXPECT_TRUE(found) << "expected: " << c.message << "\ngot:" << all;
        for (auto& e : errors) {
            // A search with rfind from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(e.rfind("test.json: ", 0), 0u) << e;    // every message names the file ...
            EXPECT_NE(e.find("; "), std::string::npos) << e;  // ... and says how to mend it
        }
    }
}

// What one file may cost: each limit refused with a message that names it, before
// anything is built in proportion to the file (a 9 KB file once asked for 2e7 waypoints).
TEST(LevelValidation, FilesOverALimitAreRefusedNamingIt) {
    std::vector<std::string> errors;
    // Both limits below must be named after a single load, so the check may not stop at the line's
    // length. The waypoint count goes with the length: 40000000 m at 2 m apart is 20000000 steps,
    // and one more point.
    EXPECT_FALSE(loadLevelFile(MAINLINE_SOURCE_DIR "/tests/levels/huge.json", errors));
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("$.lines[0]: the line is 40000000 m long, over the limit of 100000 m for one line"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("$.spacing: the lines need 20000001 waypoints, over the limit of 100000"), std::string::npos)
        << all;

    std::string markers;
    // Joins 5001 markers with commas between them and none before the first. Together with the
    // marker "W" that stays in the good level they make 5002, just over the limit of 5000.
    for (int i = 0; i < 5001; ++i) markers += std::string(i ? ", " : "") + R"({"name": "120", "at": 50})";
    const std::string g = kGood;
    struct Case {
        std::string text, message;
    };
    // The second case has an empty message, which means that the level must be accepted: 1000 m of
    // trees 1 m apart is within the limits. In the third, trees every 0.004 m along a siding of
    // 300 m come to about 75000, and the rest of the level brings the total to 75041.
    const Case cases[] = {
        {replaced(g, R"({"name": "120", "at": 50}, )", markers + ", "),
         "$.markers: 5002 markers, over the limit of 5000"},
        {replaced(g, R"("timer": 240,)", R"("timer": 240, "props": [{"mesh": "tree", "at": 0, "every": 1, "to": 1000},
                                                              {"mesh": "tree", "position": [0, 0, 0]}],)") +
             "",
         ""},
        {replaced(
             g, R"("timer": 240,)",
             R"("timer": 240, "spacing": 2, "props": [{"mesh": "tree", "line": "junction1", "at": 0, "every": 0.004}],)"),
         "test.json: $: the level makes 75041 objects, over the limit of 50000"},
    };
    for (auto& c : cases) {
        auto errs = errorsOf(c.text);
        std::string got;
        for (auto& e : errs) got += e + "\n";
        // With an empty expected message a plain search would succeed in any text, so acceptance
        // is tested by comparing the whole error text with nothing.
        if (c.message.empty())
            EXPECT_EQ(got, "");
        else
            EXPECT_NE(got.find(c.message), std::string::npos) << got;
    }
}

// Sampling far from the origin: 2 m steps at 2^25 m, where adding 2 to a float no longer
// changes it, still end.
TEST(LevelValidation, SamplingFarOutEnds) {
    // This is 2^25, where neighbouring floats are 4 apart. Adding 2 lands halfway and rounds back
    // to the same number, so a loop that kept adding the step to its position would not end.
    const float far = 33554432.0f;
    auto ds = levels::sampleDistances(far, far + 100, 2);
    // The count comes from 100 / 2 = 50, whatever the rounding does to the positions themselves.
    ASSERT_EQ(ds.size(), 50u);
    EXPECT_EQ(ds.back(), far + 100);
    // Equal neighbours are allowed, because positions 2 m apart can round to the same float here.
    // Going backwards is not.
    for (std::size_t i = 1; i < ds.size(); ++i) EXPECT_LE(ds[i - 1], ds[i]);
    // Near the origin the steps are exact, and the end is not doubled by a last step just short of it.
    EXPECT_EQ(levels::sampleDistances(0, 30, 10), (std::vector<float>{10, 20, 30}));
    // The start itself is not in the list. From 0 to 31 the step at 30 would stand 1 m before the
    // end, so 31 takes its place; from 0 to 34 the gap of 4 m is wide enough to keep both 30 and
    // 34.
    EXPECT_EQ(levels::sampleDistances(0, 31, 10), (std::vector<float>{10, 20, 31}));
    EXPECT_EQ(levels::sampleDistances(0, 34, 10), (std::vector<float>{10, 20, 30, 34}));
}

TEST(LevelValidation, CutShortAnywhereItIsRefusedNotCrashed) {
    const std::string g = kGood;
    // Tries every length from nothing up to one character short of the whole. The text ends with
    // its closing brace, so each of these cuts leaves the outer object open and must be refused
    // with an error.
    for (std::size_t n = 0; n < g.size(); ++n) {
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevelText(g.substr(0, n), "cut.json", errors)) << n;
        EXPECT_FALSE(errors.empty()) << n;
    }
}

TEST(LevelValidation, EveryRouteCodeBuildsParallelArrays) {
    // One junction per turn, each branch straight on while the route turns.
    for (const char* code : {"1L", "1L_Turn", "1L2R", "1R2L", "1L2L3L", "1R2L3R4L", "100", "1R2R3R4R", "1L2R3R",
                             "1L2R3L4L", "1R2L3R", "1R2R3L4L5R", "1L2R3R4R", "1L2R3R4R5R", "1L2R3L"}) {
        // The level is put together in code and goes straight to validateLevel, so neither the
        // JSON reader nor its messages play a part here.
        LevelDef level;
        level.route = code;
        level.timer = 100;
        LineDef main;
        main.id = "main";
        // The number of turns is taken from the route code itself, and the line and junctions are
        // then built to fit it.
        std::size_t turns = levels::routeWindows(code).size();
        // The loop runs once more than there are turns, so the line ends with a straight after the
        // last curve. Two turns give 3 * 300 + 2 * 100 = 1100 m.
        for (std::size_t k = 0; k <= turns; ++k) {
            main.segments.push_back({SegmentDef::Kind::Straight, 300, 0, 0, 0, ""});
            // The side of the curve alternates from one turn to the next, starting with -1.
            if (k < turns) main.segments.push_back({SegmentDef::Kind::Curve, 100, 300, k % 2 ? 1 : -1, 0, ""});
            if (k < turns)
                level.junctions.push_back({300.0f + 400.0f * static_cast<float>(k),
                                           100,
                                           50,
                                           false,
                                           {{SegmentDef::Kind::Straight, 250, 0, 0, 0, ""}},
                                           ""});
        }
        level.lines.push_back(main);
        std::vector<std::string> errors;
        // Validation comes before the geometry is built, and a failure ends the test, so
        // buildTrackNet and sampleRoute work on an accepted level.
        ASSERT_TRUE(validateLevel(level, errors)) << code << ": " << (errors.empty() ? "" : errors[0]);
        auto net = levels::buildTrackNet(level);
        auto sampling = levels::sampleRoute(level, net);
        // One array for each turn left untaken, and a last one for the state in which all the
        // turns are behind.
        ASSERT_EQ(sampling.arrays.size(), turns + 1) << code;
        for (std::size_t k = 0; k < sampling.arrays.size(); ++k) {
            auto& pts = sampling.arrays[k].second;
            // Parallel means that index i stands for the same step of the journey in each array,
            // so the lengths must agree. The check is fatal because the loop below indexes path
            // with the positions of pts.
            ASSERT_EQ(pts.size(), sampling.path.size()) << code;
            // Shared up to the junction where this state's branch leaves, apart afterwards.
            float at = k < turns ? level.junctions[k].at : 1e9f;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                // The first point lies one spacing after the start, not on it: at a spacing of 10
                // m, point 0 is at 10 and point 29 at 300.
                float d = level.spacing * static_cast<float>(i + 1);
                float apart = distance(pts[i], sampling.path[i]);
                if (d <= at) {
                    EXPECT_LT(apart, 1e-3f) << code << " state " << k << " point " << i;
                } else if (d > at + 60) {
                    EXPECT_GT(apart, 1.0f) << code << " state " << k << " point " << i;
                }
            }
        }
    }
}

TEST(LevelValidation, TheGuidesExampleIsValid) {
    // Reads the guide itself, so the example that readers copy has to keep up with the rules. If
    // the guide cannot be opened the text is empty, and the search for the fence below fails the
    // test.
    std::ifstream in(std::string(MAINLINE_SOURCE_DIR) + "/docs/levels.md");
    std::stringstream text;
    text << in.rdbuf();
    std::string doc = text.str();
    auto from = doc.find("```json\n");
    ASSERT_NE(from, std::string::npos);
    // Skips the 8 characters of the opening fence with its newline. The example then runs up to
    // the next fence, so the first JSON block of the guide is the one that is checked.
    from += 8;
    auto to = doc.find("```", from);
    std::vector<std::string> errors;
    EXPECT_TRUE(parseLevelText(doc.substr(from, to - from), "docs/levels.md", errors))
        << (errors.empty() ? "" : errors[0]);
}

TEST(LevelsCommand, ChecksFilesAndExitsTwoOnErrors) {
    std::string good = std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/journey.json";
    std::string bad = ::testing::TempDir() + "/broken_level.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the command opens the file.
    std::ofstream(bad) << R"({"route": "1L", "timer": -3, "lines": [)";
    std::ostringstream out, err;
    EXPECT_EQ(runLevelsCommand({"check", good}, out, err), 0);
    EXPECT_NE(out.str().find("journey.json: ok"), std::string::npos);
    EXPECT_EQ(err.str(), "");
    std::ostringstream out2, err2;
    // The broken file comes before the one that does not exist, and both must be reported: one bad
    // file does not end the run. A single failure among the three is enough for exit code 2.
    EXPECT_EQ(runLevelsCommand({"check", good, bad, "/nonexistent/x.json"}, out2, err2), 2);
    EXPECT_NE(err2.str().find("broken_level.json: line 1"), std::string::npos) << err2.str();
    EXPECT_NE(err2.str().find("/nonexistent/x.json: cannot be opened"), std::string::npos);
    std::ostringstream out3, err3;
    // With no arguments at all the command explains its usage on the error stream and gives the
    // same exit code as a failed check.
    EXPECT_EQ(runLevelsCommand({}, out3, err3), 2);
    EXPECT_NE(err3.str().find("usage: mainline levels check"), std::string::npos);
}

// A file that cannot be opened gives an empty string. In the test below the calls to replaced
// would then record a failure, as they find nothing to replace.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The check drives what it accepts: a careful drive finishes (here past a siding that leaves
// the main line slowly, whose window once re-opened behind the train and spent the next
// same-side tap), and one that leaves the first turn untaken ends on that siding.
TEST(LevelsCommand, DrivesEveryJourneyItAccepts) {
    const std::string windows = fileText(MAINLINE_SOURCE_DIR "/tests/levels/windows.json");
    struct Case {
        const char* what;
        std::string text;
        std::string expected;  // in the output (exit 0) or the errors (exit 2)
        int exit;
    };
    // The first case is the level as it stands; the other two each break one promise. With 30 in
    // place of 300 the clock runs out before the careful drive is done. Moving "GameOver" 30 m to
    // the side of the siding means that the drive down it does not meet the marker, so it ends by
    // the clock.
    const Case cases[] = {
        {"drivable", windows, "windows.json: ok (route 1L2R3R4R, 5 markers, 0 stations); drive: completed in", 0},
        {"too little time", replaced(windows, R"("timer": 300)", R"("timer": 30)"),
         "windows.json: $: a careful drive does not finish the journey: \"Time Over\" at", 2},
        {"a siding marker beside the track",
         replaced(windows, R"({"name": "GameOver", "line": "junction1", "at": 200})",
                  R"({"name": "GameOver", "line": "junction1", "at": 200, "offset": 30})"),
         "windows.json: $.junctions[0]: a drive that leaves the first turn untaken must end in \"Game Over\" on its "
         "siding, but ended \"Time Over\"",
         2},
    };
    const std::string dir = ::testing::TempDir() + "/drives";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        // Each case writes over the same file, so the name in the expected messages stays the
        // same. The temporary stream closes here, before the command reads the text.
        std::ofstream(dir + "/windows.json") << c.text;
        std::ostringstream out, err;
        EXPECT_EQ(runLevelsCommand({"check", dir + "/windows.json"}, out, err), c.exit) << c.what << ": " << err.str();
        // Accepted files are reported on the output stream and refused ones on the error stream,
        // so the exit code expected decides which text is searched.
        const std::string& got = c.exit == 0 ? out.str() : err.str();
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.what << ": " << got;
    }
    std::ostringstream out, err;
    // Runs the unchanged level once more for the second half of its report: the drive that ignores
    // the first turn must be described as well as the one that finishes.
    ASSERT_EQ(runLevelsCommand({"check", MAINLINE_SOURCE_DIR "/tests/levels/windows.json"}, out, err), 0);
    EXPECT_NE(out.str().find("; without the first turn: \"Game Over\" on its siding"), std::string::npos) << out.str();
}

TEST(LevelCompile, EveryLevelOfTheGameIsValid) {
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::string(MAINLINE_SOURCE_DIR) + "/levels")) {
        // Other kinds of file in the folder are passed over, and so are subfolders, as the
        // iterator does not go down into them.
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::vector<std::string> errors;
        EXPECT_TRUE(loadLevelFile(entry.path().string(), errors)) << (errors.empty() ? "" : errors[0]);
    }
    // Without this the test would pass with nothing checked if the folder held no level files.
    EXPECT_GE(files, 1);
}

// The marker that closes a turn window stands on the siding where it has left the main line,
// whichever way it leaves slowly: the route curving off a straight siding, or the siding
// curving off a straight route. At the "close" of 60 m both are still 4.5 m apart.
TEST(LevelCompile, WindowClosingMarkersStandClearOfTheMainLine) {
    struct Shape {
        const char* what;
        const char* main;
        const char* branch;
    };
    // The two shapes mirror each other, with the bend on the route in one and on the siding in the
    // other. On a radius of 400 m the gap after 60 m is about 60 * 60 / (2 * 400) = 4.5 m in both.
    const Shape shapes[] = {
        {"route curves away",
         R"([{"straight": 300}, {"curve": 120, "radius": 400, "turn": "right"}, {"straight": 400}])",
         R"([{"straight": 400}])"},
        {"siding curves away", R"([{"straight": 800}])",
         R"([{"curve": 150, "radius": 400, "turn": "left"}, {"straight": 150}])"},
    };
    for (const Shape& sh : shapes) {
        std::string text =
            std::string(R"({"route": "1L", "timer": 100, "lines": [{"id": "main", "start": [0, 0, 0], "segments": )") +
            sh.main + R"(}], "junctions": [{"at": 300, "window": 120, "close": 60, "branch": )" + sh.branch +
            R"(}], "markers": [{"name": "GameOver", "line": "junction1", "at": 200}]})";
        std::vector<std::string> errors;
        auto level = parseLevelText(text, "shape.json", errors);
        ASSERT_TRUE(level) << sh.what << ": " << errors[0];
        test::GameRuntime t;
        Scene& s = t.scene("Level0", [&](Scene& sc) { buildLevelScene(*level, sc); });
        // The lines are worked out again from the same level, so that markers in the scene can be
        // measured against them. The reference to the main line below is good as long as net
        // lives.
        auto net = levels::buildTrackNet(*level);
        const levels::TrackPath& main = *net.find("main");
        int closers = 0;
        for (auto& o : s.objects()) {
            if (o->name() != "FirstRight") continue;  // route "1L" reads the first right-turn window
            // Searches the main line from end to end, so the result is the distance to its nearest
            // point and not just to the junction.
            float off = levels::distanceToLine(main, o->transform().position(), 0, main.length());
            if (off < 0.5f) continue;  // the one on the main line opens the window
            ++closers;
            // The bound is the geometry's own constant, so the test follows if the clearance is
            // changed.
            EXPECT_GE(off, levels::kSidingClearance) << sh.what;
        }
        // Exactly one closing marker is expected for the single junction. This also catches the
        // case where the loop matched nothing and so tested no distance.
        EXPECT_EQ(closers, 1) << sh.what;
    }
}

TEST(LevelCompile, AJourneyHasTheNamesThePartsExpect) {
    test::GameRuntime t;
    std::vector<std::string> errors;
    auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/journey.json", errors);
    ASSERT_TRUE(level) << errors[0];
    Scene& s = t.scene("Level0", [&](Scene& sc) { buildLevelScene(*level, sc); });
    // Names are compared exactly as spelled, "Complet" included, so renaming an object in the
    // level builder shows up here.
    for (const char* name :
         {"Train",         "Engine_New",   "AllScripts",   "TrainEndPoint", "100",        "80",
          "Complet",       "AITrain",      "AITrainStart", "SignalOn",      "Signal",     "SignalAhead",
          "Rampur",        "Sitapur",      "StationStop",  "TunnelEnter",   "TunnelExit", "variousTrainCamera2",
          "cameraObject0", "cameraObject2"})
        EXPECT_TRUE(s.findAny(name)) << name;
    auto* ts = s.findAny("Train")->getComponent<TrainScript>();
    ASSERT_TRUE(ts);
    // The route code of the level must reach the train unchanged. This "100" is the code, while
    // the "100" in the list of names above is an object in the scene.
    EXPECT_EQ(ts->totalTurns, "100");
    // At 10 m apart the line gives roughly 295 points, so the bound of 250 leaves room for small
    // changes to the level while still catching a path that is cut short.
    EXPECT_GT(ts->path.size(), 250u);  // 2950 m at 10 m
    EXPECT_TRUE(s.findAny("Train")->getComponent<TriggerVolume>()->moving());
    EXPECT_TRUE(s.findAny("100")->getComponent<TrainDetectingScript>());
}

}  // namespace
}  // namespace ml
