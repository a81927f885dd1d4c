// Ads where a player meets them, played through the headless program with the house-ads
// SDK: a script of taps, the event log read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ml {
namespace {

struct GameRun {
    int exitCode = -1;
    std::vector<std::string> lines;

    // Index of the first line at or after `from` holding every piece, or -1.
    int find(std::initializer_list<const char*> pieces, int from = 0) const {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
            bool all = true;
            for (const char* p : pieces) all = all && lines[static_cast<std::size_t>(i)].find(p) != std::string::npos;
            if (all) return i;
        }
        return -1;
    }
    int count(std::initializer_list<const char*> pieces) const {
        int n = 0;
        for (int i = find(pieces); i >= 0; i = find(pieces, i + 1)) ++n;
        return n;
    }
    double timeOf(int i) const {
        if (i < 0) return -1;
        const std::string& l = lines[static_cast<std::size_t>(i)];
        return std::atof(l.c_str() + l.find("\"t\":") + 4);
    }
};

// Runs the game headless with `args`, the script and --events, in a fresh profile.
GameRun play(const std::string& name, const std::string& args, const std::string& script) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(MAINLINE_BINARY_DIR) / "scenery_scripts" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = std::string(MAINLINE_BINARY_DIR) +
                      "/app/mainline --headless --events --seed 7 --now 2026-12-21T09:30:00 " + args + " --script " +
                      (dir / "script.txt").string() + " --profile " + (dir / "profile").string() + " 2>" +
                      (dir / "stderr.txt").string();
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string line;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            r.lines.push_back(line);
            line.clear();
        }
    }
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The test level with its first-run tutorial closed, then the pause panel open at 1.0 s.
const char* kPaused =
    "0.6 tap DesableTutorial\n"
    "1.0 tap pauseBtn\n";

void expectRan(const GameRun& r) {
    ASSERT_FALSE(r.lines.empty()) << "the program printed nothing";
    ASSERT_NE(r.exitCode, 2) << "bad arguments";
    ASSERT_GE(r.exitCode, 0) << "the program crashed";
}

TEST(AdsScript, HomeButtonWithALoadedInterstitialShowsItOverTheHomeScene) {
    GameRun r = play("home", "--scene TestLevel --seconds 5", std::string(kPaused) + "1.2 tap homeBtn\n");
    expectRan(r);
    int loaded = r.find({"\"log\"", "Interstitial ad loaded."});
    int dialog = r.find({"showProgressDialog", "ads loading..."});
    int home = r.find({"\"scene\"", "HomeScene"});
    int shown = r.find({"\"log\"", "Interstitial ad logged impression."});
    ASSERT_GE(loaded, 0);
    ASSERT_GT(dialog, loaded);
    ASSERT_GT(home, dialog);
    ASSERT_GT(shown, home) << "the interstitial shows over the home scene";
    EXPECT_NEAR(r.timeOf(shown) - r.timeOf(dialog), 1.5, 0.05);
    EXPECT_GE(r.find({"hideProgressDialog"}, dialog), 0);
}

TEST(AdsScript, HomeRightAfterTheEndOfAJourneyShowsOneCardAndTheHomeMenuTakesTapsAgain) {
    // The train runs into an obstruction at 21.05 s; the end-of-journey interstitial is asked
    // for at 22.05 s. "homeBtn" one second later, inside its wait, finds the next ad loaded.
    const std::string level = std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/crash.json";
    GameRun r = play("end-then-home", "--country india --level-file " + level + " --seconds 40",
                     "0.6 tap DesableTutorial\n"
                     "4.5 slide speedUpSlider 10\n"
                     "23.05 tap homeBtn\n"
                     "26 tap HouseAd_Close\n"
                     "27 tap HouseAd_Close\n"
                     "28 tap playMenuBtn\n"
                     "29 app quit\n");
    expectRan(r);
    int crash = r.find({"\"gameOver\"", "Train Crash"});
    int home = r.find({"\"scene\"", "HomeScene"});
    ASSERT_GE(crash, 0);
    ASSERT_GT(home, crash);
    EXPECT_EQ(r.count({"\"log\"", "Interstitial ad logged impression."}), 1) << "one card at a time";
    int closed = r.find({"\"log\"", "Interstitial ad did close."});
    ASSERT_GT(closed, home);
    EXPECT_NEAR(r.timeOf(closed), 26, 0.1);
    EXPECT_GE(r.find({"\"active\"", "\"name\":\"trainUpgrade\"", "\"shown\":true"}, closed), 0)
        << "the home menu takes taps once the card is closed";
}

TEST(AdsScript, RewardedVideoOfflineOnlyToasts) {
    GameRun r = play("offline", "--scene HomeScene --offline --seconds 3", "0.5 tap indiaBtn\n1.0 tap FreeXP_BT2\n");
    expectRan(r);
    int toast = r.find({"showToast", "No internet connection!"});
    ASSERT_GE(toast, 0);
    EXPECT_NEAR(r.timeOf(toast), 1.0, 0.05);
    EXPECT_EQ(r.find({"\"log\"", "Show Reward Video"}), -1);
    // No load was asked for: no load outcome follows the tap.
    EXPECT_EQ(r.find({"\"log\"", "RewardedVideo ad failed to load"}, toast), -1);
    EXPECT_EQ(r.find({"\"key\":\"TOTAL_XP\""}, toast), -1);
}

TEST(AdsScript, ARewardedVideoClosedEarlyStillGrantsItsXp) {
    GameRun r =
        play("early", "--scene HomeScene --seconds 4", "0.5 tap indiaBtn\n1.0 tap FreeXP_BT2\n2.0 tap HouseAd_Close\n");
    expectRan(r);
    int shown = r.find({"\"log\"", "RewardedVideo ad logged impression."});
    int closed = r.find({"\"log\"", "Rewarded video ad did close."});
    ASSERT_GE(shown, 0);
    ASSERT_GT(closed, shown);
    EXPECT_NEAR(r.timeOf(closed), 2.0, 0.05);  // well before the video's end
    // First-run XP 500, plus 500 for the video.
    EXPECT_GE(r.find({"\"key\":\"TOTAL_XP\"", "\"value\":1000"}, closed), 0);
    // The next video is asked for at once.
    EXPECT_GE(r.find({"\"log\"", "RewardedVideo ad loaded."}, closed), 0);
}

TEST(AdsScript, BannerHiddenBeforeItLoadsNeverShows) {
    GameRun r = play("banner", "--scene TestLevel --seconds 3", std::string(kPaused) + "1.1 tap resumeBtn\n");
    expectRan(r);
    int show = r.find({"\"log\"", "Show Banner"});
    int hide = r.find({"\"log\"", "Hide Banner"}, show);
    ASSERT_GE(show, 0);
    ASSERT_GT(hide, show);
    EXPECT_EQ(r.find({"\"log\"", "Banner loaded."}, show), -1);
    EXPECT_EQ(r.find({"\"log\"", "Banner logged impression."}), -1);
}

TEST(AdsScript, PauseShowsTheBannerOnceLoaded) {
    // The counterpart of the test above, so that it cannot pass with no banner at all.
    GameRun r = play("bannerShown", "--scene TestLevel --seconds 3", kPaused);
    expectRan(r);
    int show = r.find({"\"log\"", "Show Banner"});
    ASSERT_GE(show, 0);
    EXPECT_GE(r.find({"\"log\"", "Banner logged impression."}, show), 0);
}

}  // namespace
}  // namespace ml
