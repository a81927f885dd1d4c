// Journeys that are not the map's (a level file, as a link brings one): their content
// key, bests and best run kept under it without touching the map's progress, and the
// ghost of a run raced with --ghost on the journey it was driven on and no other.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/RunFile.h"
#include "backends/StoreFiles.h"
#include "world/levels/LevelContentKey.h"
#include "journey/RunRecord.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/Sha256.h"
#include "app/ToolRun.h"

namespace ml {
namespace {

using test::setting;

const std::string kLevel0 = MAINLINE_SOURCE_DIR "/levels/Level0.json";
const std::string kLevel1 = MAINLINE_SOURCE_DIR "/levels/Level1.json";

// Reads the bytes unchanged, so that the content key is taken from the same text the program finds
// in the level file. A file that cannot be opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ContentKey, FollowsTheJourneyNotItsSpacing) {
    EXPECT_EQ(Sha256::hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256::hex(std::string(1000, 'a')).substr(0, 16), "41edece42d63e8d9");
    const std::string a = R"({"route":"1L","timer":300,"lines":[{"id":"main","start":[0,0,0]}]})";
    const std::string spaced =
        "{ \"timer\": 300,\n  \"route\": \"1L\", \"lines\": [ {\"start\": [0, 0, 0], \"id\": \"main\"} ] }";
    // A number's spelling does not matter either: 300.0 and 300, or 0.0 and 0, are the same value
    // and give the same key. A real change, such as the timer going from 300 to 301 below, must
    // give another.
    EXPECT_EQ(levelContentKey(a),
              levelContentKey(R"({"route":"1L","timer":300.0,"lines":[{"id":"main","start":[0,0.0,0]}]})"));
    const std::string other = R"({"route":"1L","timer":301,"lines":[{"id":"main","start":[0,0,0]}]})";
    EXPECT_EQ(levelContentKey(a).size(), kLevelContentKeyLength);
    EXPECT_EQ(levelContentKey(a), levelContentKey(spaced));
    EXPECT_NE(levelContentKey(a), levelContentKey(other));
    // Text that is not whole JSON has no key; the empty string stands for that.
    EXPECT_EQ(levelContentKey("{\"route\": "), "");
    // The saved keys under it follow one documented pattern.
    const std::string k = levelContentKey(a);
    // The result is a type letter, 'i' for an integer and 's' for a string, or 0 for a name
    // outside the pattern. The last two names each break one half of it: a valid key with an
    // unknown ending, then a known ending with something that is not a key.
    EXPECT_EQ(SaveKeys::linkedKeyType(SaveKeys::linkedBestTime(k, 2)), 'i');
    EXPECT_EQ(SaveKeys::linkedKeyType(SaveKeys::linkedBestRun(k, 0)), 's');
    EXPECT_EQ(SaveKeys::linkedKeyType("LINKED_" + k + "_BEST_SCORE"), 0);
    EXPECT_EQ(SaveKeys::linkedKeyType("LINKED_XYZ_BEST_TIME"), 0);
}

TEST(ContentKey, ARunKeepsTheKeyOfItsJourney) {
    RunRecord run;
    run.completed = true;
    run.endMs = 5000;
    run.speeds = {{0, 0}, {100, 1}};
    // Setting the journey key is what changes the encoding: byte 4 holds the format version, 3
    // with a key and 2 once it is cleared.
    run.journeyKey = levelContentKey(fileText(kLevel0));
    std::string error;
    auto back = RunRecord::decode(run.encode(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, run);
    EXPECT_EQ(run.encode()[4], 3) << "a run of a level file is version 3";
    run.journeyKey.clear();
    EXPECT_EQ(run.encode()[4], 2) << "a run of the map's journeys stays version 2";
    // Encoding takes the key as it stands; it is decoding that must refuse one that is not
    // hexadecimal, so a damaged file cannot pass for a run of some journey.
    run.journeyKey = "not-hex-not-hex-not-hex!";
    EXPECT_FALSE(RunRecord::decode(run.encode(), error));
    EXPECT_NE(error.find("journey key"), std::string::npos) << error;
}

// What one headless run left behind. rc starts at -1 until the run returns its exit code.
struct LinkedRun {
    int rc = -1;
    std::string err;
    std::vector<nlohmann::json> events;
    int ghostMoves() const {
        int n = 0;
        for (auto& e : events)
            if (e.value("event", "") == "mover" && e.value("name", "") == "GhostTrain") ++n;
        return n;
    }
};

// Takes the options by value, so a caller can pass the same set again for a second run. The fixed
// time and seed make runs with equal options and an equal profile comparable.
LinkedRun playLinked(RunOptions o) {
    // The game state is shared by the whole process, so it is reset first; otherwise a run would
    // start from what the previous one left.
    GameManager::resetToInitialValues();
    o.headless = true;
    o.events = true;
    o.now = "2026-12-21T09:30:00";
    o.seed = 7;
    std::ostringstream out, err;
    LinkedRun p;
    p.rc = runHeadless(o, out, err);
    p.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // Parsing without exceptions marks a line that is not JSON as discarded, and such lines
        // are skipped instead of failing the test.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) p.events.push_back(j);
    }
    return p;
}

// A player past the first-run hints (they stop the clock until a tap).
std::string seasoned(const test::ScratchDir& tmp, const std::string& name) {
    const std::string profile = tmp.file(name);
    for (const char* key : {"First_Time_Tutorial", "First_Signal"}) {
        std::ostringstream out, err;
        EXPECT_EQ(runTool({"settings", "set", key, "int", "100", "--profile", profile}, out, err), 0) << err.str();
    }
    return profile;
}

// Drives the same level file twice on one profile, then takes the stored best run out as a file
// and offers it to other journeys. The order matters: the first run creates the best that the
// second one races, and its text is the ghost used from there on.
TEST(LinkedJourney, KeepsItsOwnBestsAndGhostAndLeavesTheMapAlone) {
    test::ScratchDir tmp;
    const std::string profile = seasoned(tmp, "profile");
    RunOptions o;
    o.profile = profile;
    o.levelFile = kLevel0;
    o.autopilot = true;
    LinkedRun first = playLinked(o);
    ASSERT_EQ(first.rc, kExitCompleted) << first.err;
    // Nothing is stored under this content key yet, so no ghost can ride along.
    EXPECT_EQ(first.ghostMoves(), 0);

    const std::string k = levelContentKey(fileText(kLevel0));
    EXPECT_NE(setting(profile, SaveKeys::linkedBestTime(k)), "");
    EXPECT_NE(setting(profile, SaveKeys::linkedBestAccuracy(k)), "");
    const std::string runText = setting(profile, SaveKeys::linkedBestRun(k));
    ASSERT_FALSE(runText.empty());
    // No XP, stars, unlock or best of journey 0 of the map.
    for (const std::string& key : {SaveKeys::kTotalXp, SaveKeys::levelStars(true, 0), SaveKeys::levelBestTime(true, 0),
                                   SaveKeys::bestRun(true, 0), SaveKeys::kUnlockedLevel}) {
        // Total XP and the unlocked level may already hold a value in a profile, so they are let
        // through here. The XP is instead compared before and after the second run.
        std::string v = setting(profile, key);
        EXPECT_TRUE(v.empty() || v == "0" || (key == SaveKeys::kTotalXp || key == SaveKeys::kUnlockedLevel))
            << key << " = " << v;
    }
    const std::string xpBefore = setting(profile, SaveKeys::kTotalXp);

    LinkedRun second = playLinked(o);
    ASSERT_EQ(second.rc, kExitCompleted) << second.err;
    EXPECT_EQ(second.ghostMoves(), 2) << "the best run of this file rides along";
    EXPECT_EQ(setting(profile, SaveKeys::kTotalXp), xpBefore);

    // The best run as a file races on the same journey with --ghost, on a fresh profile.
    std::string error;
    auto run = RunRecord::fromText(runText, error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->journeyKey, k);
    const std::string runFile = tmp.file("best.mlrun");
    ASSERT_TRUE(writeRunFile(runFile, *run, {}, error)) << error;
    RunOptions race;
    // This profile has no best run of its own, so a ghost seen here can only come from the file.
    race.profile = seasoned(tmp, "racer");
    race.levelFile = kLevel0;
    race.ghost = runFile;
    // Without the autopilot nobody drives, and the run ends on the time limit. One ghost event is
    // enough here, against the two expected from a full run.
    race.seconds = 20;
    LinkedRun raced = playLinked(race);
    EXPECT_EQ(raced.rc, kExitTimeUp) << raced.err;
    EXPECT_GE(raced.ghostMoves(), 1) << "the ghost sets off";

    // Never on another line, never as a replay of a map journey.
    struct Case {
        // At most one of levelFile and level is set, and replay chooses whether the run file is
        // passed as --replay or as --ghost. The third case names no journey at all: the file is
        // refused as a replay, and the error must point to --ghost.
        std::optional<std::string> levelFile;
        std::optional<int> level;
        bool replay;
        const char* says;
    };
    for (const Case& c :
         {Case{kLevel1, std::nullopt, false, "another journey"}, Case{std::nullopt, 0, false, "another journey"},
          Case{std::nullopt, std::nullopt, true, "--ghost"}}) {
        RunOptions bad;
        bad.profile = tmp.file("fresh");
        bad.levelFile = c.levelFile;
        bad.level = c.level;
        (c.replay ? bad.replay : bad.ghost) = runFile;
        LinkedRun p = playLinked(bad);
        EXPECT_EQ(p.rc, kExitBadArguments) << c.says;
        // Exactly one line break means the refusal is a single line, with nothing else written to
        // the error stream.
        EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }
}

TEST(LinkedJourney, AMapRunRacesOnItsOwnJourneyOnly) {
    test::ScratchDir tmp;
    RunRecord run;
    // No journey key is set, so this run belongs to the map and its level number says which
    // journey it was driven on.
    run.level = 2;
    run.completed = true;
    run.endMs = 60000;
    run.speeds = {{0, 0}, {1000, 10}};
    const std::string file = tmp.file("map.mlrun");
    std::string error;
    ASSERT_TRUE(writeRunFile(file, run, {}, error)) << error;
    RunOptions wrong;
    wrong.profile = tmp.file("p");
    wrong.ghost = file;
    wrong.levelFile = kLevel0;
    LinkedRun p = playLinked(wrong);
    EXPECT_EQ(p.rc, kExitBadArguments);
    EXPECT_NE(p.err.find("journey 2 of the game"), std::string::npos) << p.err;
    // With the level file gone, the refusal that follows can only come from the level number: the
    // run is of journey 2 and 3 is asked for.
    wrong.levelFile.reset();
    wrong.level = 3;
    p = playLinked(wrong);
    EXPECT_EQ(p.rc, kExitBadArguments);
    EXPECT_NE(p.err.find("not on journey 3"), std::string::npos) << p.err;

    // Alone, it starts its own journey with its ghost.
    RunOptions race;
    race.profile = seasoned(tmp, "racer");
    // Neither a level nor a level file is given, so the journey has to come from the run itself;
    // the scene event for Level2 proves that it did.
    race.ghost = file;
    race.seconds = 15;
    LinkedRun raced = playLinked(race);
    EXPECT_EQ(raced.rc, kExitTimeUp) << raced.err;
    bool onJourney2 = false;
    for (auto& e : raced.events)
        onJourney2 = onJourney2 || (e.value("event", "") == "scene" && e.value("name", "") == "Level2");
    EXPECT_TRUE(onJourney2);
    EXPECT_GE(raced.ghostMoves(), 1) << "the ghost sets off";
}

}  // namespace
}  // namespace ml
