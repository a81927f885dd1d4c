// Whole journeys on the test level through the headless program: scripted touches
// in, the event log out.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// The macro has to expand to a string literal, because it is joined to the rest of the path at
// compile time.
const std::string kProgram = MAINLINE_BINARY_DIR "/app/mainline";

// What one run of the program left behind. The exit code is 0 for a completed journey, 3 for a
// game over and 4 when the time given ran out first; -1 means that the program gave no exit code.
struct Drive {
    int rc = -1;
    std::string raw;
    std::vector<nlohmann::json> events;

    std::vector<nlohmann::json> of(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        // The empty default lets objects without an "event" field fall through instead of
        // throwing.
        for (auto& e : events)
            if (e.value("event", "") == kind) out.push_back(e);
        return out;
    }
    std::vector<nlohmann::json> labels(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& e : of("label"))
            if (e.value("name", "") == name) out.push_back(e);
        return out;
    }
    // Pairs of time and value in log order, one for each reported change of the member.
    std::vector<std::pair<double, int>> state(const std::string& member) const {
        std::vector<std::pair<double, int>> out;
        for (auto& e : of("state"))
            if (e.value("member", "") == member) out.emplace_back(e["t"].get<double>(), e["value"].get<int>());
        return out;
    }
    // The last value stored under `key`, or -1.
    int stored(const std::string& key) const {
        int v = -1;
        for (auto& e : of("store"))
            if (e.value("key", "") == key) v = e["value"].get<int>();
        return v;
    }
};

// Runs the test level (or what `level` names) with these script lines for `seconds`, on a fresh profile.
Drive drive(const std::vector<std::string>& script, double seconds, const std::string& level = "--scene TestLevel") {
    // mkdtemp writes the unique name over the X's in place, so it needs a string of its own to
    // change. A new directory for each run keeps saved progress from leaking between tests.
    std::string tmpl = (std::filesystem::temp_directory_path() / "journey-e2e-XXXXXX").string();
    std::filesystem::path dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    auto file = dir / "script.txt";
    {
        // The inner block closes the stream, so the script is fully written before the program
        // opens it.
        std::ofstream out(file);
        for (auto& line : script) out << line << "\n";
    }
    // The fixed --now takes the real clock out of the run, which the comparison of two logs relies
    // on. Error output is dropped, as only standard output carries the events.
    std::string cmd = kProgram +
                      " --headless " + level + " --country india --events --now 2026-12-21T09:30:00 --script " +
                      file.string() + " --profile " + (dir / "profile").string() + " --seconds " +
                      std::to_string(seconds) + " 2>/dev/null";
    Drive run;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) run.raw += buf;
    int status = ::pclose(p);
    // pclose returns a wait status, not the exit code; a program ended by a signal has no exit
    // code and gives -1.
    run.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::size_t start = 0;
    while (start < run.raw.size()) {
        std::size_t end = run.raw.find('\n', start);
        // The last line may lack its newline; without this, end + 1 would wrap round to 0 and the
        // loop would start again.
        if (end == std::string::npos) end = run.raw.size();
        // With exceptions off, a line that is not JSON comes back as discarded and is skipped
        // here, though it stays in raw.
        auto j = nlohmann::json::parse(run.raw.substr(start, end - start), nullptr, false);
        if (!j.is_discarded() && j.is_object()) run.events.push_back(j);
        start = end + 1;
    }
    // With an error code passed in, a failed cleanup is ignored and does not throw.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
}

// The first journey: dismiss the tutorial, full throttle, brake into the station
// (train 1, brake 5), wait, then full throttle to the end point.
const std::vector<std::string> kFullJourney = {
    "0.5 tap DesableTutorial", "4.5 slide speedUpSlider 10", "26.75 slide speedUpSlider 0",
    "26.75 hold BreakClicked", "36 release BreakClicked",    "46 slide speedUpSlider 10",
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so an unbuilt program does not show up as a
        // failure.
        if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "build the target 'mainline' first";
    }
};

// Time of the first message with exactly this text, or -1 if there is none, which is why callers
// check for more than 0.
double messageTime(const Drive& r, const std::string& text) {
    for (auto& e : r.of("message"))
        if (e.value("text", "") == text) return e["t"].get<double>();
    return -1;
}

TEST_F(EndToEnd, StartLightsThenTheRampToTheTrainsTopSpeed) {
    Drive r = drive({"0.5 tap DesableTutorial", "4.5 slide speedUpSlider 10"}, 30);
    EXPECT_EQ(r.rc, 4);  // nothing ended the journey in 30 s
    double three = messageTime(r, "3"), two = messageTime(r, "2"), one = messageTime(r, "1"),
           go = messageTime(r, "You May Proceed");
    ASSERT_GT(three, 0);
    EXPECT_NEAR(two - three, 1.0, 0.02);
    EXPECT_NEAR(one - two, 1.0, 0.02);
    EXPECT_NEAR(go - one, 1.0, 0.02);

    auto speed = r.state("speed");
    // Every speed from 0 to 70 in steps of 1 makes 71 reports.
    ASSERT_GE(speed.size(), 71u);
    for (std::size_t i = 1; i < speed.size(); ++i) EXPECT_EQ(speed[i].second, speed[i - 1].second + 1) << i;
    EXPECT_EQ(speed.back().second, 70);  // train 1's top speed, never more
    // Measured from the second report, speed 1, because the first is the starting value and not a
    // step of the ramp; from 1 to 70 there are 69 steps of 0.25 s, or 17.25 s.
    EXPECT_NEAR(speed.back().first - speed[1].first, 69 * 0.25, 0.05);
}

TEST_F(EndToEnd, EmergencyBrakeStepsAndTheSpeedFallsToRest) {
    // The ramp takes a little over 17 s from the throttle at 4.5 s, so the train is at its top
    // speed of 70 when the brake goes on at 24 s.
    Drive r = drive(
        {"0.5 tap DesableTutorial", "4.5 slide speedUpSlider 10", "24 slide speedUpSlider 0", "24 hold BreakClicked"},
        40);
    auto speed = r.state("speed");
    std::vector<int> after;
    for (auto& [t, v] : speed)
        if (t >= 24) after.push_back(v);
    ASSERT_FALSE(after.empty());
    // The first report after the press is 70 - 5 = 65.
    EXPECT_EQ(after.front(), 65);  // brake strength 5 in the frame of the press
    for (std::size_t i = 1; i < after.size(); ++i) EXPECT_LT(after[i], after[i - 1]);
    EXPECT_EQ(after.back(), 0);
    bool braked = false;
    for (auto& e : r.of("sound")) braked |= e.value("source", "") == "breakSound" && e.value("action", "") == "play";
    EXPECT_TRUE(braked);
}

TEST_F(EndToEnd, CompletionScoresStoresAndCostsAccuracyForSpeeding) {
    Drive r = drive(kFullJourney, 100);
    EXPECT_EQ(r.rc, 0);
    ASSERT_EQ(r.of("completed").size(), 1u);
    EXPECT_GT(messageTime(r, "Waiting for passengers"), 0);
    EXPECT_EQ(r.stored("1_Lvl_Completed"), 1);
    EXPECT_EQ(r.stored("TOTAL_XP"), 1500);  // 500 seeded + 1000
    EXPECT_EQ(r.stored("levelNo0totalStar"), 3);
    EXPECT_EQ(r.stored("ALL_LVL_STAR"), 3);
    EXPECT_EQ(r.stored("UnlockedLevel"), 1);
    // The "50" board before the station: each check above it costs 7. The start lights
    // and the station each begin a chain that checks 3 s after their "You May Proceed",
    // then every 5 s.
    std::vector<double> chains;
    for (auto& e : r.of("message"))
        if (e.value("text", "") == "You May Proceed") chains.push_back(e["t"].get<double>());
    ASSERT_EQ(chains.size(), 2u);
    auto onAChain = [&](double t) {
        for (double go : chains) {
            // k is the number of the check within its chain: after a go at 4 s, checks at 7 s and
            // 12 s give 0 and 1. It must be whole to within 0.01, which is 0.05 s, and not
            // negative, or a time before the first check would pass.
            double k = (t - go - 3) / 5;
            if (k > -0.01 && std::abs(k - std::round(k)) < 0.01) return true;
        }
        return false;
    };
    auto accuracy = r.state("accuracy");
    ASSERT_GE(accuracy.size(), 2u);
    // Starts at 1 because the first report is the starting value; each later one must be a single
    // penalty of 7.
    for (std::size_t i = 1; i < accuracy.size(); ++i) {
        EXPECT_EQ(accuracy[i].second, accuracy[i - 1].second - 7);
        EXPECT_TRUE(onAChain(accuracy[i].first)) << "check at " << accuracy[i].first;
    }
}

TEST_F(EndToEnd, StandingStillRunsOutOfTime) {
    // The 130 s outlast the standard limit of 120 s.
    Drive r = drive({"0.5 tap DesableTutorial"}, 130);
    EXPECT_EQ(r.rc, 3);
    auto over = r.of("gameOver");
    ASSERT_FALSE(over.empty());
    EXPECT_EQ(over.front().value("text", ""), "Time Over");
    EXPECT_EQ(r.labels("timerLbl").back().value("text", ""), "00:00");
    EXPECT_EQ(r.labels("NEED_Upgrade").back().value("text", ""), "Upgrade your train & complete this level");
}

TEST_F(EndToEnd, PauseFreezesTheCountdown) {
    Drive r = drive({"0.5 tap DesableTutorial", "10 tap pauseBtn", "20 tap resumeBtn"}, 24);
    std::vector<std::pair<double, std::string>> ticks;
    for (auto& e : r.labels("timerLbl")) ticks.emplace_back(e["t"].get<double>(), e.value("text", ""));
    // The margin up to 10.1 s allows for a tick reported around the moment of the pause.
    for (auto& [t, text] : ticks) EXPECT_FALSE(t > 10.1 && t < 20) << "tick at " << t;
    std::string beforePause, afterResume;
    for (auto& [t, text] : ticks) {
        // Overwritten by each tick, so it ends as the last one before the pause, while afterResume
        // keeps the first it gets.
        if (t <= 10.1) beforePause = text;
        if (t >= 20 && afterResume.empty()) afterResume = text;
    }
    // One second of journey time lies between the last tick before the pause and the first after.
    EXPECT_EQ(std::stoi(beforePause.substr(0, 2)) * 60 + std::stoi(beforePause.substr(3)) - 1,
              std::stoi(afterResume.substr(0, 2)) * 60 + std::stoi(afterResume.substr(3)));
}

TEST_F(EndToEnd, SameScriptSameLog) {
    Drive a = drive(kFullJourney, 70);
    Drive b = drive(kFullJourney, 70);
    // Two runs that both failed to start would compare equal, so an empty log has to be ruled out
    // first.
    EXPECT_FALSE(a.raw.empty());
    EXPECT_EQ(a.raw, b.raw);
}

// A journey with an over-speed, a stand at a red signal and a station stop, then its details
// opened from the completion panel and closed with the back key, and again with the close key.
TEST_F(EndToEnd, TheDetailsOfAJourneyTellWhereTheAccuracyAndTheTimeWent) {
    Drive r = drive({"0.5 tap DesableTutorial", "4.5 slide speedUpSlider 10", "20 slide speedUpSlider 0",
                     "20 hold BreakClicked", "28 release BreakClicked", "47 slide speedUpSlider 10",
                     "67 slide speedUpSlider 0", "67 hold BreakClicked", "80 release BreakClicked",
                     "95 slide speedUpSlider 10", "120 tap debriefBtn", "122 key escape down", "122.1 key escape up",
                     "123 tap debriefBtn", "124 tap debriefCloseBtn"},
                    126, "--offline --level-file " MAINLINE_SOURCE_DIR "/tests/levels/debrief.json");
    EXPECT_EQ(r.rc, 0);
    ASSERT_EQ(r.of("completed").size(), 1u);
    auto best = r.labels("bestLine");
    ASSERT_EQ(best.size(), 1u);
    // A fresh profile holds no earlier best, so the line has no "faster" part.
    EXPECT_EQ(best[0]["text"], "New best: 01:44");

    std::vector<std::string> lines;
    for (int i = 0; i < 11; ++i)
        for (auto& e : r.labels("debriefLine" + std::to_string(i))) {
            // The panel is opened again at 123 s, but its unchanged lines must not be reported a
            // second time; that would break both this check and the count of 6.
            EXPECT_NEAR(e["t"].get<double>(), 120, 0.1) << "reported as the panel opens";
            lines.push_back(e["text"]);
        }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "00:12 at 0.2 km: over the 50 limit, -7");
    EXPECT_EQ(lines[1], "00:22 at 0.3 km: held at a red signal for 20 s");
    EXPECT_EQ(lines[3], "01:10 at 0.9 km: station stop, dwell 21 s");
    // After the stop the over-speed is punished as often as before it (one check runs).
    EXPECT_EQ(lines[2], "00:57 at 0.6 km: over the 50 limit 2 times until 01:02, -14");
    EXPECT_EQ(lines[4], "01:37 at 1.2 km: over the 50 limit 2 times until 01:42, -14");
    // The penalties above add up: 100 - 7 - 14 - 14 = 65. The two times make 10 minutes, the whole
    // limit of this level.
    EXPECT_EQ(lines[5], "Arrived at 01:44 with 08:16 left, accuracy 65");

    std::vector<std::pair<double, bool>> panel;
    for (auto& e : r.of("active")) {
        // Time 0 is left out because the states reported at the start are not openings or
        // closings.
        if (e.value("name", "") == "debriefPanel" && e["t"].get<double>() > 0)
            panel.emplace_back(e["t"].get<double>(), e["shown"].get<bool>());
        if (e.value("name", "") == "popupBG3" && e["t"].get<double>() > 0) {
            EXPECT_TRUE(e["shown"].get<bool>()) << "the completion panel stays under the details";
        }
        if (e.value("name", "") == "popupBG4") {
            EXPECT_FALSE(e["shown"].get<bool>()) << "nothing paused";
        }
    }
    // Opened at 120 s, closed at 122 s, opened at 123 s and closed at 124 s.
    ASSERT_EQ(panel.size(), 4u);
    EXPECT_TRUE(panel[0].second);
    EXPECT_FALSE(panel[1].second);
    EXPECT_NEAR(panel[1].first, 122, 0.05) << "the back key";
    EXPECT_TRUE(panel[2].second);
    EXPECT_FALSE(panel[3].second);
    EXPECT_NEAR(panel[3].first, 124, 0.05) << "the close key";
}

}  // namespace
