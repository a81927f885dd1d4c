// Recorded runs end to end: a journey driven headless, its best run exported and played
// back; the ghost of the best run on the next drive; files that are not runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/RunFile.h"
#include "backends/StoreFiles.h"
#include "journey/RunRecord.h"
#include "state/GameManager.h"
#include "app/ToolRun.h"

namespace ml {
namespace {

using test::tool;

struct Played {
    int rc = -1;
    std::string err;
    std::vector<nlohmann::json> events;

    std::vector<nlohmann::json> of(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e.value("event", "") == kind) out.push_back(e);
        return out;
    }
    // What the journey did, in order, from its scene's start, without the clock of the
    // program (what came before depends on what ran before in this process).
    std::vector<std::string> story() const {
        std::vector<std::string> out;
        bool inJourney = false;
        for (auto e : events) {
            std::string kind = e.value("event", "");
            if (kind == "scene") inJourney = e.value("name", "").rfind("Level", 0) == 0;
            if (!inJourney) continue;
            if (kind != "message" && kind != "state" && kind != "mover" && kind != "completed" && kind != "gameOver")
                continue;
            e.erase("t");
            e.erase("frame");
            out.push_back(e.dump());
        }
        return out;
    }
    std::vector<nlohmann::json> ghost() const {
        std::vector<nlohmann::json> out;
        for (auto& e : of("mover"))
            if (e.value("name", "") == "GhostTrain") out.push_back(e);
        return out;
    }
};

RunOptions headless() {
    RunOptions o;
    o.headless = true;
    o.events = true;
    o.now = "2026-12-21T09:30:00";
    o.seed = 7;
    return o;
}

// Each drive as a program of its own would begin it: the game's shared state as at start.
Played play(const RunOptions& o) {
    GameManager::resetToInitialValues();
    std::ostringstream out, err;
    Played p;
    p.rc = runHeadless(o, out, err);
    p.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) p.events.push_back(j);
    }
    return p;
}

// A player past the first-run hints (they stop the clock until a tap).
std::string seasonedProfile(const test::ScratchDir& tmp, const std::string& name) {
    std::string dir = tmp.file(name);
    for (const char* key : {"First_Time_Tutorial", "First_Signal"})
        EXPECT_EQ(tool({"settings", "set", key, "int", "100", "--profile", dir}), 0);
    return dir;
}

Played drive(const std::string& profile, int level, const std::string& country) {
    RunOptions o = headless();
    o.profile = profile;
    o.level = level;
    o.country = country;
    o.autopilot = true;
    return play(o);
}

struct Journey {
    int level;
    const char* country;
};
void PrintTo(const Journey& j, std::ostream* os) {
    *os << "journey " << j.level << " in " << j.country;
}

class ReplayOf : public ::testing::TestWithParam<Journey> {};

TEST_P(ReplayOf, ReachesTheEndOfTheRecordedRun) {
    const Journey j = GetParam();
    test::ScratchDir tmp;
    std::string profile = seasonedProfile(tmp, "profile");
    Played run = drive(profile, j.level, j.country);
    ASSERT_EQ(run.rc, kExitCompleted) << run.err;
    std::string file = tmp.file("best.mlrun");
    std::string err;
    ASSERT_EQ(
        tool({"record", "export", std::to_string(j.level), "--country", j.country, "--out", file, "--profile", profile},
             &err),
        0)
        << err;

    RunOptions o = headless();
    o.replay = file;
    Played replay = play(o);
    ASSERT_EQ(replay.rc, kExitCompleted) << replay.err;
    // The same end on the same frame of the journey, with the same score ...
    ASSERT_EQ(run.of("completed").size(), 1u);
    ASSERT_EQ(replay.of("completed").size(), 1u);
    EXPECT_EQ(replay.of("completed")[0], run.of("completed")[0]);
    // ... after the same journey: every message, speed, accuracy and computer train's move.
    EXPECT_EQ(replay.story(), run.story());
    // The replay earned nothing for the player: the profile's stars are the run's alone.
    const auto stored = replay.of("store");  // one copy: begin and end of the same list
    EXPECT_TRUE(std::none_of(stored.begin(), stored.end(),
                             [](const nlohmann::json& e) { return e.value("key", "").rfind("BEST_RUN", 0) == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Journeys, ReplayOf,
                         ::testing::Values(Journey{0, "india"}, Journey{4, "india"}, Journey{6, "pakistan"}),
                         [](const auto& info) {
                             return std::string(info.param.country) + "_" + std::to_string(info.param.level);
                         });

TEST(Ghost, TheSecondDriveHasTheGhostOfTheFirstAndNothingElseChanges) {
    test::ScratchDir tmp;
    std::string profile = seasonedProfile(tmp, "profile");
    Played first = drive(profile, 0, "india");
    ASSERT_EQ(first.rc, kExitCompleted) << first.err;
    EXPECT_TRUE(first.ghost().empty()) << "no best run yet, no ghost";

    std::string dark = tmp.file("dark");
    std::filesystem::copy(profile, dark);
    ASSERT_EQ(tool({"settings", "set", "GHOST", "int", "0", "--profile", dark}), 0);

    Played second = drive(profile, 0, "india");
    ASSERT_EQ(second.rc, kExitCompleted) << second.err;
    auto ghost = second.ghost();
    ASSERT_EQ(ghost.size(), 2u) << "the ghost sets off with the train and stops where the best run ended";
    EXPECT_EQ(ghost[0]["action"], "start");
    EXPECT_EQ(ghost[1]["action"], "stop");
    // It sets off and stops for good on the frames the first run's train did (both drives
    // reach the journey on the same frame): the frame after the speed left 0 and came back.
    int firstMove = -1, lastStop = -1;
    for (auto& e : first.of("state"))
        if (e["member"] == "speed") {
            if (e["value"] != 0 && firstMove < 0) firstMove = e["frame"];
            if (e["value"] == 0) lastStop = e["frame"];
        }
    EXPECT_EQ(ghost[0]["frame"].get<int>(), firstMove + 1);
    EXPECT_EQ(ghost[1]["frame"].get<int>(), lastStop + 1);

    Played without = drive(dark, 0, "india");
    ASSERT_EQ(without.rc, kExitCompleted) << without.err;
    EXPECT_TRUE(without.ghost().empty()) << "GHOST 0 switches it off";
    // The ghost moves nothing but itself: markers, signals and score are the same without it.
    auto story = second.story();
    story.erase(std::remove_if(story.begin(), story.end(),
                               [](const std::string& s) { return s.find("GhostTrain") != std::string::npos; }),
                story.end());
    EXPECT_EQ(story, without.story());
}

TEST(Replay, AFileThatIsNotARecordedRunIsRefusedInOneLine) {
    test::ScratchDir tmp;
    RunRecord sound;
    sound.level = 0;
    sound.completed = true;
    sound.endMs = 5000;
    sound.speeds = {{0, 0}};
    std::vector<std::uint8_t> bytes = sound.encode();
    RunRecord elsewhere = sound;
    elsewhere.level = 99;
    std::string error;
    ASSERT_TRUE(writeRunFile(tmp.file("elsewhere"), elsewhere, {}, error)) << error;
    test::writeBytes(tmp.file("empty"), "");
    test::writeBytes(tmp.file("text"), "0.5 tap LBtn\n");
    test::writeBytes(tmp.file("cut"), std::string(bytes.begin(), bytes.begin() + 9));
    test::writeBytes(tmp.file("huge"), std::string(1 << 20, 'M'));
    std::filesystem::create_directory(tmp.file("folder"));
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c :
         {Case{"missing", "cannot be opened"}, Case{"empty", "not a recorded run"}, Case{"text", "not a recorded run"},
          Case{"cut", "damaged"}, Case{"huge", "more than the 12000"}, Case{"folder", "folder"},
          Case{"elsewhere", "no journey 99"}}) {
        RunOptions o = headless();
        o.replay = tmp.file(c.file);
        Played p = play(o);
        EXPECT_EQ(p.rc, kExitBadArguments) << c.file;
        EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << c.file << ": " << p.err;
        EXPECT_EQ(p.err.rfind("mainline: ", 0), 0u) << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << c.file << ": " << p.err;
    }
}

TEST(RecordExport, SaysWhyItWroteNothing) {
    test::ScratchDir tmp;
    std::string profile = seasonedProfile(tmp, "profile");
    std::string out = tmp.file("run.mlrun");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"record", "export", "0", "--country", "india", "--out", out, "--profile", profile}, "no standard best run"},
        {{"record", "export", "0", "--country", "india", "--difficulty", "hard", "--out", out, "--profile", profile},
         "relaxed, standard or expert"},
        {{"record", "export", "0", "--country", "india", "--out", out, "--difficulty"}, "relaxed, standard or expert"},
        {{"record", "export", "0", "--country", "india", "--out", out, "--profile", tmp.file("none")},
         "no saved progress"},
        {{"record", "export", "0", "--country", "nepal", "--out", out, "--profile", profile}, "india or pakistan"},
        {{"record", "export", "0", "--country", "india", "--profile", profile}, "usage"},
        {{"record", "export", "-1", "--country", "india", "--out", out}, "number from 0"},
        {{"record", "import", "0"}, "export"},
        {{"record", "export", "0", "--country", "india", "--out", out, "--out", out}, "--out is given twice"},
        {{"record", "export", "0", "--country", "india", "--out", out, "--profile", profile, "--profile", profile},
         "--profile is given twice"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(tool(c.args, nullptr, &err), kExitBadArguments) << c.args[2];
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A journey completed on expert keeps its bests and its best run under expert's keys alone;
// the export finds it under --difficulty expert and nowhere else.
TEST(RecordExport, TakesTheBestRunOfTheDifficultyAsked) {
    test::ScratchDir tmp;
    std::string profile = seasonedProfile(tmp, "profile");
    ASSERT_EQ(tool({"settings", "set", "DIFFICULTY", "int", "2", "--profile", profile}), 0);
    Played run = drive(profile, 0, "india");
    ASSERT_EQ(run.rc, kExitCompleted) << run.err;
    for (const char* key : {"LEVEL_0_BEST_TIME_EXPERT", "LEVEL_0_BEST_ACCURACY_EXPERT", "BEST_RUN_0_EXPERT"})
        EXPECT_EQ(tool({"settings", "get", key, "--profile", profile}), 0) << key;
    for (const char* key : {"LEVEL_0_BEST_TIME", "LEVEL_0_BEST_TIME_RELAXED", "BEST_RUN_0", "BEST_RUN_0_RELAXED"})
        EXPECT_NE(tool({"settings", "get", key, "--profile", profile}), 0) << key;

    std::string out = tmp.file("run.mlrun"), err;
    for (const char* d : {"standard", "relaxed"}) {
        std::vector<std::string> args = {"record", "export", "0",         "--country", "india",
                                         "--out",  out,      "--profile", profile};
        if (std::string(d) != "standard") args.insert(args.end(), {"--difficulty", d});
        EXPECT_EQ(tool(args, nullptr, &err), kExitBadArguments) << d;
        EXPECT_NE(err.find(std::string("no ") + d + " best run"), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(tool({"record", "export", "0", "--country", "india", "--difficulty", "expert", "--out", out, "--profile",
                    profile},
                   &err),
              0)
        << err;
    EXPECT_TRUE(std::filesystem::exists(out));

    // Played back by expert's rules, as it was driven: the same journey to the same end.
    RunOptions o = headless();
    o.replay = out;
    Played replay = play(o);
    ASSERT_EQ(replay.rc, kExitCompleted) << replay.err;
    EXPECT_EQ(replay.of("completed"), run.of("completed"));
    EXPECT_EQ(replay.story(), run.story());
    // The autopilot drives alike on every difficulty; the countdown tells them apart.
    auto firstCountdown = [](const Played& p) {
        for (auto& e : p.of("label"))
            if (e.value("name", "") == "timerLbl") return e.value("text", "");
        return std::string();
    };
    EXPECT_FALSE(firstCountdown(run).empty());
    EXPECT_EQ(firstCountdown(replay), firstCountdown(run));
}

}  // namespace
}  // namespace ml
