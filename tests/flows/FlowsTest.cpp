// What a player does from the first start on, played through the real scenes by the game
// program: a script of taps against a fixed clock, the event log read back, and the saved
// progress read with `mainline settings get` afterwards. Runs of one test share a profile,
// as the restarts of one phone share its saved progress.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace ml {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::vector<std::string> lines;

    // Index of the first line at or after `from` holding every piece, or -1.
    int find(std::initializer_list<std::string> pieces, int from = 0) const {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
            bool all = true;
            for (const std::string& p : pieces) all = all && lines[static_cast<std::size_t>(i)].find(p) != std::string::npos;
            if (all) return i;
        }
        return -1;
    }
    bool has(std::initializer_list<std::string> pieces, int from = 0) const { return find(pieces, from) >= 0; }
    // Whether the object `name` was showing after line `at`, by the last "active" event up to it.
    bool shownAfter(const std::string& name, int at) const {
        const std::string key = "\"event\":\"active\",\"name\":\"" + name + "\",";
        for (int i = std::min(at, static_cast<int>(lines.size()) - 1); i >= 0; --i) {
            const std::string& l = lines[static_cast<std::size_t>(i)];
            if (l.find(key) != std::string::npos) return l.find("\"shown\":true") != std::string::npos;
        }
        return false;
    }
    int scene(const std::string& name, int from = 0) const {
        return find({"\"event\":\"scene\"", "\"name\":\"" + name + "\""}, from);
    }
    int store(const std::string& key, const std::string& value, int from = 0) const {
        return find({"\"event\":\"store\"", "\"key\":\"" + key + "\"", "\"value\":" + value + "}"}, from);
    }
    bool writes(const std::string& key, int from = 0) const {
        return has({"\"event\":\"store\"", "\"key\":\"" + key + "\""}, from);
    }
};

std::string capture(const std::string& cmd, int* exitCode = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// One phone: a profile folder and the program that plays on it.
struct Phone {
    fs::path dir;
    std::string program = std::string(MAINLINE_BINARY_DIR) + "/app/mainline";
    int runs = 0;

    explicit Phone(const std::string& name) : dir(fs::path(MAINLINE_BINARY_DIR) / "flows" / name) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    std::string profile() const { return (dir / "profile").string(); }

    // Starts the game as a player would (on the home scene), at local time `now`.
    GameRun play(const std::string& now, const std::string& script, const std::string& args = "") {
        const fs::path run = dir / ("run" + std::to_string(++runs));
        std::ofstream(run.string() + ".script") << script;
        GameRun r;
        std::string out = capture(program + " --headless --events --seed 1 --now " + now + " " + args + " --script " +
                                      run.string() + ".script --profile " + profile() + " 2>" + run.string() + ".err",
                                  &r.exitCode);
        std::ofstream(run.string() + ".log") << out;
        std::size_t start = 0;
        for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
            r.lines.push_back(out.substr(start, nl - start));
        return r;
    }
    std::string get(const std::string& key) const {
        std::string v = capture(program + " settings get " + key + " --profile " + profile() + " 2>/dev/null");
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        return v;
    }
    void set(const std::string& key, const std::string& type, const std::string& value) const {
        int rc = -1;
        capture(program + " settings set " + key + " " + type + " " + value + " --profile " + profile(), &rc);
        EXPECT_EQ(rc, 0) << "settings set " << key;
    }
};

constexpr int kCompleted = 0;

void expectRan(const GameRun& r) {
    ASSERT_FALSE(r.lines.empty()) << "the program printed nothing";
    ASSERT_NE(r.exitCode, 2) << "bad arguments or files";
    ASSERT_GE(r.exitCode, 0) << "the program crashed";
}

const char* kMonday = "2026-12-21T09:30:00";

TEST(Flows, FreshInstallChoosesACountryOnce) {
    Phone phone("country");
    GameRun first = phone.play(kMonday, "0.5 tap pakistanBtn\n1.0 app quit\n");
    expectRan(first);
    EXPECT_EQ(first.exitCode, kCompleted) << "a run ended by quitting";
    // The country choice covers the home screen, with the banner asked for.
    const int started = first.find({"\"frame\":1,"});
    ASSERT_GE(started, 0);
    int choice = first.find({"\"frame\":31,"});
    EXPECT_TRUE(first.shownAfter("trainSelect", choice - 1));
    EXPECT_FALSE(first.shownAfter("home", choice - 1));
    EXPECT_TRUE(first.has({"\"log\"", "Show Banner"}));
    EXPECT_GE(first.store("FIRST_TIME_VALUES", "100"), 0);
    // Pakistan: its first train, then on to the home screen.
    int chosen = first.store("TRAIN_TYPE", "2");
    ASSERT_GE(chosen, 0);
    EXPECT_GE(first.store("SELECTED_TRAIN", "4", chosen), 0);
    EXPECT_TRUE(first.shownAfter("home", static_cast<int>(first.lines.size())));
    EXPECT_FALSE(first.shownAfter("trainSelect", static_cast<int>(first.lines.size())));
    EXPECT_EQ(phone.get("TRAIN_TYPE"), "2");
    EXPECT_EQ(phone.get("SELECTED_TRAIN"), "4");
    EXPECT_EQ(phone.get("TOTAL_XP"), "500");

    // The next start opens on the home screen and seeds nothing again.
    GameRun second = phone.play("2026-12-21T10:00:00", "1.0 app quit\n");
    expectRan(second);
    EXPECT_TRUE(second.shownAfter("home", static_cast<int>(second.lines.size())));
    EXPECT_FALSE(second.shownAfter("trainSelect", static_cast<int>(second.lines.size())));
    EXPECT_FALSE(second.writes("FIRST_TIME_VALUES"));
    EXPECT_FALSE(second.writes("TOTAL_XP"));
}

TEST(Flows, BuyTrainTwoThenUpgradeItsSpeedToFullOverTwoVisits) {
    Phone phone("garage");
    expectRan(phone.play(kMonday, "0.5 tap indiaBtn\n1.0 app quit\n"));
    phone.set("TOTAL_XP", "int", "5000");

    GameRun buy = phone.play("2026-12-21T10:00:00",
                             "0.5 tap playMenuBtn\n"
                             "1.0 tap E_Next_BT\n"
                             "1.5 tap buyTrainBtn\n"
                             "2.0 tap buyYesBtn\n"
                             "2.5 tap Upgrade\n"
                             "3.0 tap Upgrade_BT0\n"  // 895
                             "3.5 tap Upgrade_BT0\n"  // 1110
                             "4.0 tap Upgrade_BT0\n"  // 1325: more than the 995 left
                             "5.0 app quit\n");
    expectRan(buy);
    int bought = buy.store("TRAIN_2_BUY", "1");
    ASSERT_GE(bought, 0);
    EXPECT_GE(buy.store("TOTAL_XP", "3000"), 0);
    EXPECT_GE(buy.find({"\"active\"", "\"name\":\"trainUpgrade\"", "\"shown\":true"}, bought), 0);
    EXPECT_GE(buy.find({"\"active\"", "\"name\":\"Train_Lock_Obj\"", "\"shown\":false"}, bought), 0);
    EXPECT_GE(buy.store("TRAIN_2_SPEED", "113"), 0);
    EXPECT_GE(buy.store("TRAIN_2_SPEED", "136"), 0);
    int poor = buy.find({"\"label\"", "\"name\":\"RangeSpeed\"", "136/160"});
    ASSERT_GE(poor, 0);
    EXPECT_TRUE(buy.shownAfter("notEnough", static_cast<int>(buy.lines.size())));
    EXPECT_EQ(phone.get("TOTAL_XP"), "995");
    EXPECT_EQ(phone.get("SELECTED_TRAIN"), "2");

    // Later, with more XP: the garage opens on train 2, the last speed step fills the track.
    phone.set("TOTAL_XP", "int", "5000");
    GameRun full = phone.play("2026-12-21T11:00:00",
                              "0.5 tap playMenuBtn\n1.0 tap Upgrade\n1.5 tap Upgrade_BT0\n2.0 tap Upgrade_BT0\n"
                              "3.0 app quit\n");
    expectRan(full);
    EXPECT_GE(full.find({"\"label\"", "\"name\":\"RangeSpeed\"", "160/160"}), 0);
    EXPECT_GE(full.find({"\"label\"", "\"name\":\"BUY_TXT_Value0\"", "\"text\":\"\""}), 0) << "a full track shows no price";
    EXPECT_EQ(phone.get("TRAIN_2_SPEED"), "160");
    EXPECT_EQ(phone.get("TRAIN_2_SPEED_SLOT"), "6");
    EXPECT_EQ(phone.get("TOTAL_XP"), "3675") << "the second press on a full track charges nothing";
}

// From the first start to the end of journey 0: the country, the level map, the entry fee,
// the loading scene, the tutorial, the drive (by the autopilot), then one of the completion
// panel's buttons, tapped until it is on screen (an interstitial over it is closed).
GameRun completeJourneyZero(Phone& phone, const std::string& leaveWith) {
    std::string script =
        "0.5 tap indiaBtn\n"
        "1.0 tap playMenuBtn\n"
        "1.5 tap Next_BT\n"
        "2.0 tap LVL_BTN0\n"
        "2.5 tap playBtn\n"
        "3.0 tap entryYesBtn\n"
        "5.2 tap DesableTutorial\n";
    for (int t = 20; t <= 300; t += 2)
        script += std::to_string(t) + " tap HouseAd_Close\n" + std::to_string(t) + ".5 tap " + leaveWith + "\n";
    return phone.play(kMonday, script, "--autopilot");
}

TEST(Flows, EntryFeeThenJourneyZeroThenNextOpensTheMapWithJourneyOneUnlocked) {
    Phone phone("journey0");
    GameRun r = completeJourneyZero(phone, "nextBtn");
    expectRan(r);
    EXPECT_EQ(r.exitCode, kCompleted);
    // The fee, once, then through the loading scene into the level scene.
    int fee = r.store("LEVEL_0_FREE_ENTRY", "1");
    ASSERT_GE(fee, 0);
    EXPECT_GE(r.store("TOTAL_XP", "400"), 0);
    int loading = r.scene("Loading", fee);
    int level = r.scene("Level0", loading);
    ASSERT_GE(loading, 0);
    ASSERT_GE(level, 0);
    EXPECT_GE(r.find({"\"label\"", "\"name\":\"Count_TXT\"", "99 %"}, loading), 0);
    EXPECT_EQ(r.find({"\"label\"", "\"name\":\"Count_TXT\"", "100 %"}, loading), -1);
    EXPECT_GE(r.store("First_Time_Tutorial", "100", level), 0);
    int done = r.find({"\"event\":\"completed\"", "\"stars\":3", "\"xp\":1000"}, level);
    ASSERT_GE(done, 0) << "journey 0 was not completed";
    EXPECT_GE(r.store("UnlockedLevel", "1", done - 20), 0);
    // The next journey's button leads home.
    int next = r.store("NEXT_LVL_CLICK", "1", done);
    ASSERT_GE(next, 0);
    EXPECT_GE(r.store("CURRENT_LVL_IND", "1", done), 0);
    int home = r.scene("HomeScene", next);
    ASSERT_GE(home, 0);
    // The home scene opens on the level map, once, on journey 2 with its lock gone.
    EXPECT_GE(r.store("NEXT_LVL_CLICK", "0", home), 0);
    int end = static_cast<int>(r.lines.size());
    EXPECT_TRUE(r.shownAfter("levelSelection", end));
    EXPECT_FALSE(r.shownAfter("home", end));
    EXPECT_FALSE(r.shownAfter("Lock_Obj1", end));
    EXPECT_EQ(r.find({"\"active\"", "\"name\":\"Lock_Obj2\"", "\"shown\":false"}, home), -1);
    EXPECT_TRUE(r.shownAfter("SelectedLvl_Obj1", end));
    EXPECT_GE(r.find({"\"label\"", "\"name\":\"journeyName\"", "JOURNEY-2"}, home), 0);
    EXPECT_GE(r.find({"\"label\"", "\"name\":\"Total_Star_TXT0\"", "3/36"}, home), 0);

    EXPECT_EQ(phone.get("UnlockedLevel"), "1");
    EXPECT_EQ(phone.get("1_Lvl_Completed"), "1");
    EXPECT_EQ(phone.get("levelNo0totalStar"), "3");
    EXPECT_EQ(phone.get("TOTAL_XP"), "1400");
    EXPECT_EQ(phone.get("NEXT_LVL_CLICK"), "0");
}

TEST(Flows, DoubleXpVideoOnTheCompletionPanelPaysTheJourneyAgainOnce) {
    Phone phone("journey0-double");
    GameRun r = completeJourneyZero(phone, "BT_DoubleXP");
    expectRan(r);
    int done = r.find({"\"event\":\"completed\""});
    ASSERT_GE(done, 0);
    int video = r.find({"\"log\"", "Show Reward Video"}, done);
    ASSERT_GE(video, 0);
    int closed = r.find({"\"log\"", "Rewarded video ad did close."}, video);
    ASSERT_GE(closed, 0);
    // 400 after the fee, 1000 for the journey, 500 for the video, 1000 again for doubling.
    EXPECT_GE(r.store("TOTAL_XP", "2900", closed), 0);
    EXPECT_EQ(phone.get("TOTAL_XP"), "2900") << "later taps on the used offer pay nothing";
}

TEST(Flows, TheGameIsSharedFromTheHomeMenuAndFromTheCompletionPanel) {
    const std::string share = "\"call\":\"shareText\"";
    const std::string text = "\"text\":\"Download ";
    Phone home("share-home");
    GameRun r = home.play(kMonday, "0.5 tap indiaBtn\n1.0 tap shareBtn\n1.5 app quit\n");
    expectRan(r);
    EXPECT_GE(r.find({"\"device\"", share, text}), 0) << "SHARE on the home menu";

    Phone journey("share-completed");
    GameRun done = completeJourneyZero(journey, "shareBtn");
    expectRan(done);
    int completed = done.find({"\"event\":\"completed\""});
    ASSERT_GE(completed, 0);
    EXPECT_GE(done.find({"\"device\"", share, text}, completed), 0) << "Share on the completion panel";
    EXPECT_GT(done.find({"\"device\"", share}), completed) << "nothing shared before the panel showed";
}

TEST(Flows, GarageButtonOfTheCompletionPanelOpensTheGarageOnce) {
    Phone phone("journey0-garage");
    GameRun r = completeJourneyZero(phone, "upgradeBtn");
    expectRan(r);
    int done = r.find({"\"event\":\"completed\""});
    ASSERT_GE(done, 0);
    int home = r.scene("HomeScene", done);
    ASSERT_GE(home, 0);
    EXPECT_GE(r.store("Upgrade_SCR_CLICK", "0", home), 0);
    int end = static_cast<int>(r.lines.size());
    EXPECT_TRUE(r.shownAfter("trainUpgrade", end));
    EXPECT_FALSE(r.shownAfter("home", end));
    EXPECT_FALSE(r.shownAfter("levelSelection", end));
    // The flag is spent: the next start opens on the home screen.
    GameRun again = phone.play("2026-12-21T12:00:00", "1.0 app quit\n");
    expectRan(again);
    EXPECT_TRUE(again.shownAfter("home", static_cast<int>(again.lines.size())));
    EXPECT_FALSE(again.shownAfter("trainUpgrade", static_cast<int>(again.lines.size())));
}

TEST(Flows, RetryFromThePausePanelThenHomeFromThePausePanel) {
    Phone phone("retry-home");
    expectRan(phone.play(kMonday, "0.5 tap indiaBtn\n1.0 app quit\n"));
    phone.set("LEVEL_0_FREE_ENTRY", "int", "1");
    GameRun r = phone.play("2026-12-21T10:00:00",
                           "0.5 tap playMenuBtn\n"
                           "1.0 tap Next_BT\n"
                           "1.5 tap playBtn\n"  // fee paid: straight to the loading scene
                           "4.0 tap DesableTutorial\n"
                           "5.0 tap pauseBtn\n"
                           "5.5 tap retryBtn\n"
                           "9.0 tap pauseBtn\n"
                           "9.5 tap homeBtn\n"
                           "12.0 app quit\n");
    expectRan(r);
    EXPECT_FALSE(r.has({"\"key\":\"TOTAL_XP\""})) << "no fee for a paid journey";
    int first = r.scene("Level0");
    ASSERT_GE(first, 0);
    int paused = r.find({"\"active\"", "\"name\":\"popupBG4\"", "\"shown\":true"}, first);
    ASSERT_GE(paused, 0);
    int again = r.scene("Loading", paused);
    int second = r.scene("Level0", again);
    ASSERT_GE(again, 0);
    ASSERT_GE(second, 0) << "retry passes through the loading scene";
    EXPECT_GE(r.find({"\"message\"", "\"text\":\"3\""}, second), 0) << "the start lights count down again";
    int paused2 = r.find({"\"active\"", "\"name\":\"popupBG4\"", "\"shown\":true"}, second);
    ASSERT_GE(paused2, 0);
    int home = r.scene("HomeScene", paused2);
    ASSERT_GE(home, 0);
    EXPECT_GE(r.find({"\"log\"", "Show Int"}, paused2), 0);
    // Home from a paused journey: the home screen, and time runs again (the free-XP
    // countdown and the music go on).
    int end = static_cast<int>(r.lines.size());
    EXPECT_TRUE(r.shownAfter("home", end));
    EXPECT_FALSE(r.shownAfter("levelSelection", end));
    EXPECT_GE(r.find({"\"sound\"", "\"source\":\"MusicPlayer\"", "\"action\":\"play\""}, home), 0);
}

TEST(Flows, TheUpgradeHintOfATimeOverIsNotShownOnALaterGameOver) {
    Phone phone("hint");
    phone.set("First_Time_Tutorial", "int", "100");
    // Journey 1 left standing until the clock runs out, retried, then driven flat out past
    // the first junction without a turn: into the siding and its "Game Over".
    GameRun r = phone.play(kMonday,
                           "140 tap retryBtn\n"
                           "146 slide speedUpSlider 10\n"
                           "260 app quit\n",
                           "--level 0 --offline");
    expectRan(r);
    const std::string hint = "\"text\":\"Upgrade your train & complete this level\"";
    int timeOver = r.find({"\"gameOver\"", "\"text\":\"Time Over\""});
    ASSERT_GE(timeOver, 0);
    EXPECT_GE(r.find({"\"label\"", "\"name\":\"NEED_Upgrade\"", hint}, timeOver), 0) << "the hint of a time-over";
    int retried = r.scene("Level0", timeOver);
    ASSERT_GE(retried, 0);
    int gameOver = r.find({"\"gameOver\"", "\"text\":\"Game Over\""}, retried);
    ASSERT_GE(gameOver, 0) << "the siding ends the retried journey";
    EXPECT_LT(r.find({"\"label\"", "\"name\":\"NEED_Upgrade\"", hint}, retried), 0)
        << "the retried journey shows the time-over hint";
}

TEST(Flows, TheLoadingTunePlaysThroughTheLoadingSceneAndEndsWhenTheJourneyBegins) {
    Phone phone("loading-tune");
    expectRan(phone.play(kMonday, "0.5 tap indiaBtn\n1.0 app quit\n"));
    phone.set("LEVEL_0_FREE_ENTRY", "int", "1");
    GameRun r =
        phone.play("2026-12-21T10:00:00", "0.5 tap playMenuBtn\n1.0 tap Next_BT\n1.5 tap playBtn\n5.0 app quit\n");
    expectRan(r);
    const std::string player = "\"source\":\"MusicPlayer\"";
    int tune = r.find({"\"sound\"", player, "\"action\":\"play\"", "\"clip\":\"loading_music\""});
    ASSERT_GE(tune, 0) << "PLAY starts the loading tune";
    int loading = r.scene("Loading", tune), journey = r.scene("Level0", tune);
    ASSERT_GE(loading, 0);
    ASSERT_GT(journey, loading);
    // The tune stops once, when the journey's scene has taken over, not with the home scene.
    int stopped = r.find({"\"sound\"", player, "\"action\":\"stop\"", "\"clip\":\"loading_music\""}, tune);
    ASSERT_GE(stopped, 0) << "no stop of the tune: its player went with the home scene";
    EXPECT_GT(stopped, journey) << r.lines[static_cast<std::size_t>(stopped)];
    EXPECT_LT(r.find({"\"sound\"", player}, stopped + 1), 0) << "the tune's player is gone with it";
}

TEST(Flows, DailyRewardTwiceOnOneDayPaysOnceThenTheNextDayPaysDayTwo) {
    Phone phone("daily");
    const std::string claim = "1.0 tap FREE_XP_BTN\n1.5 tap claimBtn\n3.5 app quit\n";
    GameRun monday = phone.play(kMonday, "0.5 tap indiaBtn\n" + claim);
    expectRan(monday);
    EXPECT_GE(monday.store("TOTAL_XP", "1000"), 0);
    EXPECT_GE(monday.store("ACCEPT_DAY", "\"Monday\""), 0);
    EXPECT_EQ(phone.get("INC_VALUE"), "2");
    EXPECT_EQ(phone.get("TICK_VAL"), "1");

    // Monday evening: the daily button is gone; pressing where it was does nothing.
    GameRun evening = phone.play("2026-12-21T19:00:00", claim);
    expectRan(evening);
    EXPECT_FALSE(evening.shownAfter("FREE_XP_BTN", static_cast<int>(evening.lines.size())));
    EXPECT_FALSE(evening.writes("TOTAL_XP"));
    EXPECT_FALSE(evening.writes("INC_VALUE"));
    EXPECT_EQ(phone.get("TOTAL_XP"), "1000");

    GameRun tuesday = phone.play("2026-12-22T08:00:00", claim);
    expectRan(tuesday);
    EXPECT_GE(tuesday.find({"\"label\"", "\"name\":\"XP_REWARD_TXT\"", "+750"}), 0);
    EXPECT_GE(tuesday.store("TOTAL_XP", "1750"), 0);
    EXPECT_EQ(phone.get("ACCEPT_DAY"), "Tuesday");
    EXPECT_EQ(phone.get("INC_VALUE"), "3");
    EXPECT_EQ(phone.get("TICK_VAL"), "2");
}

TEST(Flows, FreeXpWaitCountsTheTimeTheAppWasClosed) {
    Phone phone("freexp");
    // The video plays five seconds and pays 500 XP; the wait starts at once.
    GameRun taken = phone.play(kMonday, "0.5 tap indiaBtn\n1.0 tap FreeXP_BT2\n10.0 app quit\n");
    expectRan(taken);
    EXPECT_GE(taken.store("FREECOIN_ENABLE_TIME", "3600.0"), 0);
    EXPECT_GE(taken.store("TOTAL_XP", "1000"), 0);
    int left = taken.find({"\"key\":\"EXIT_TIME\""});
    ASSERT_GE(left, 0) << "quitting stamps the time of leaving";
    EXPECT_GE(taken.store("FOUCUS_SSS", "1", left), 0);
    EXPECT_EQ(phone.get("FOUCUS_SSS"), "1") << "the away marker survives the quit";
    EXPECT_EQ(phone.get("FREECOIN_ENABLE_TIME"), "3591");

    // 1000 s later: the first frame takes the time away off the wait, and the offer stays shut.
    GameRun back = phone.play("2026-12-21T09:46:50", "1.0 tap FreeXP_BT2\n3.0 app quit\n");
    expectRan(back);
    EXPECT_GE(back.store("FREECOIN_ENABLE_TIME", "2591.0"), 0);
    EXPECT_GE(back.find({"\"label\"", "\"name\":\"Enable_Time_Lbl\"", "43:11"}), 0);
    EXPECT_FALSE(back.has({"\"log\"", "Show Reward Video"})) << "the free-XP button waits";
    EXPECT_EQ(phone.get("FREECOIN_ENABLE_TIME"), "2588");

    // Two hours later the wait is over: the label is empty and the video can be asked for.
    GameRun later = phone.play("2026-12-21T11:50:00", "1.0 tap FreeXP_BT2\n2.0 app quit\n");
    expectRan(later);
    EXPECT_GE(later.store("FREECOIN_ENABLE_TIME", "0.0"), 0);
    EXPECT_GE(later.find({"\"log\"", "Show Reward Video"}), 0);
    EXPECT_GE(later.store("FREECOIN_ENABLE_TIME", "3600.0"), 0) << "taken again, the wait starts over";
}

// FREE XP before the video has loaded, or offline: the player is told why, nothing is taken
// and the offer stays open; once a video really shows, the wait starts and the video pays.
TEST(Flows, FreeXpStartsTheWaitOnlyWhenTheVideoShows) {
    Phone phone("freexp-early");
    expectRan(phone.play(kMonday, "0.5 tap indiaBtn\n1.0 app quit\n"));
    GameRun offline = phone.play("2026-12-21T10:00:00", "1.0 tap FreeXP_BT2\n2.0 app quit\n", "--offline");
    expectRan(offline);
    EXPECT_TRUE(offline.has({"\"device\"", "No internet connection!"}));
    EXPECT_FALSE(offline.writes("FREECOIN_ENABLE_TIME"));

    GameRun early = phone.play("2026-12-21T11:00:00", "0.1 tap FreeXP_BT2\n1.0 tap FreeXP_BT2\n8.0 app quit\n");
    expectRan(early);
    int dialog = early.find({"showProgressDialog", "ads loading..."});
    ASSERT_GE(dialog, 0) << "the first tap, before the video loaded, says it is on its way";
    int wait = early.store("FREECOIN_ENABLE_TIME", "3600.0");
    ASSERT_GE(wait, 0);
    EXPECT_GT(early.find({"\"log\"", "RewardedVideo ad logged impression."}), dialog);
    EXPECT_GE(early.find({"\"frame\":61,"}), 0);
    EXPECT_GE(wait, early.find({"\"frame\":61,"})) << "the wait starts with the second tap, at 1.0 s";
    EXPECT_GE(early.store("TOTAL_XP", "1000", wait), 0) << "the video pays its 500 XP";
}

// Time away counts for the free-XP wait wherever the app was closed: 1000 s closed take
// 1000 s off the wait.
TEST(Flows, FreeXpWaitCountsTimeClosedInTheLoadingSceneOrAJourney) {
    const struct {
        const char* where;
        double quitAt;       // seconds into the run
        const char* reopen;  // 1000 s after the quit
    } cases[] = {{"loading", 2.0, "2026-12-21T10:16:42"}, {"journey", 8.0, "2026-12-21T10:16:48"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Phone phone(std::string("freexp-closed-") + c.where);
        expectRan(phone.play(kMonday, "0.5 tap indiaBtn\n1.0 app quit\n"));
        phone.set("LEVEL_0_FREE_ENTRY", "int", "1");
        phone.set("FREECOIN_ENABLE_TIME", "float", "3000");
        GameRun away = phone.play("2026-12-21T10:00:00", "0.5 tap playMenuBtn\n1.0 tap Next_BT\n1.2 tap playBtn\n" +
                                                             std::to_string(c.quitAt) + " app quit\n");
        expectRan(away);
        ASSERT_GE(away.scene(c.where == std::string("loading") ? "Loading" : "Level0"), 0);
        const int left = std::stoi(phone.get("FREECOIN_ENABLE_TIME"));
        EXPECT_EQ(phone.get("FOUCUS_SSS"), "1") << "quitting stamps the time of leaving";
        GameRun back = phone.play(c.reopen, "0.5 app quit\n");
        expectRan(back);
        EXPECT_GE(back.store("FREECOIN_ENABLE_TIME", std::to_string(left - 1000) + ".0"), 0);
    }
}

// --country and --train leave the choice as the garage's buttons would, fresh profile or not.
TEST(Flows, CountryAndTrainFromTheCommandLineHoldOnAFreshProfile) {
    const struct {
        const char* args;
        const char* type;
        const char* train;
    } cases[] = {
        {"--country pakistan --level 1", "2", "4"},
        {"--train 3 --level 1", "1", "3"},
        {"--country pakistan --train 6 --level 0", "2", "6"},
        {"--country pakistan", "2", "4"},  // straight to the home scene
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Phone phone("cli-choice" + std::to_string(n++));
        GameRun r = phone.play(kMonday, "1.0 app quit\n", c.args);
        expectRan(r);
        EXPECT_EQ(phone.get("TRAIN_TYPE"), c.type);
        EXPECT_EQ(phone.get("SELECTED_TRAIN"), c.train);
        EXPECT_EQ(phone.get("FIRST_TIME_VALUES"), "100");
    }
    Phone phone("cli-mismatch");
    GameRun r = phone.play(kMonday, "1.0 app quit\n", "--country pakistan --train 3 --level 0");
    EXPECT_EQ(r.exitCode, 2) << "train 3 is not a Pakistani train";
}

// The end's advert waits while the player reads the journey's details, and comes once they
// are back on the end panel.
TEST(Flows, TheEndAdvertWaitsUntilTheDetailsAreClosed) {
    Phone phone("details-advert");
    const fs::path level = phone.dir / "short.json";
    std::ofstream(level.string()) << R"({"title": "Short run", "route": "100", "timer": 4, "train": {"coaches": 2},
  "lines": [{"id": "main", "start": [0, 0, 0], "heading": 0, "segments": [{"straight": 1500}]}]})";
    // The clock runs out at about 8.2 s; the details open at once and stay open for 2.4 s.
    GameRun r =
        phone.play(kMonday, "0.5 tap DesableTutorial\n8.6 tap debriefBtn\n11.0 tap debriefCloseBtn\n14.0 app quit\n",
                   "--level-file " + level.string());
    int ended = r.find({"\"gameOver\"", "Time Over"});
    int opened = r.find({"\"name\":\"debriefPanel\"", "\"shown\":true"});
    int closed = r.find({"\"name\":\"debriefPanel\"", "\"shown\":false"}, opened);
    ASSERT_GE(ended, 0);
    ASSERT_GT(opened, ended);
    ASSERT_GT(closed, opened);
    int dialog = r.find({"showProgressDialog", "ads loading..."}, ended);
    ASSERT_GE(dialog, 0) << "the advert still comes";
    EXPECT_GT(dialog, closed) << "the advert opened over the details";
}

}  // namespace
}  // namespace ml
