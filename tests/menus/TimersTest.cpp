/*
 * Tests what depends on time: the daily reward, the free-XP countdown and the loading counter.
 * Each test builds a small scene, moves the test clock or runs frames, and reads the store and
 * labels. The reward follows the calendar day, while the countdown loses a second at a time as
 * frames run and takes off the time away on return. The components notice a changed clock on a
 * later frame, so a frame follows each jump before results are read. Some state is static and
 * outlives a runtime, so tests set or clear it by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/Counter.h"
#include "menus/Daily_Reward.h"
#include "menus/Enable_Time_Lbl.h"
#include "menus/Loading_Script.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// 2026-12-21 is a Monday.
std::int64_t at(int day, int hour = 9, int minute = 30, int second = 0) {
    return ticksFromCivil({2026, 12, day, hour, minute, second});
}

struct Reward {
    Daily_Reward* dr = nullptr;
    GameObject* canvas = nullptr;
    GameObject* button = nullptr;
};

// The component's fields are filled inside the builder, before the first frame, in which it seeds
// the store, sets the button and writes the reward text.
Reward homeWithReward(test::TestRuntime& t) {
    Reward r;
    t.scene("HomeScene", [&](Scene& s) {
        GameObject& o = s.create("DailyReward");
        r.dr = &o.addComponent<Daily_Reward>();
        r.canvas = &s.create("DailyXP_Canvas");
        r.button = &s.create("FREE_XP_BTN");
        r.dr->DailyXP_Canvas = r.canvas;
        r.dr->FREE_XP_BTN = r.button;
        r.dr->XP_REWARD_TXT = &s.create("XP_REWARD_TXT", r.canvas).addComponent<Label>();
    });
    t.frames(1);
    return r;
}

// Claims through the panel and lets the 1-second wait pass; returns the XP gained.
int claim(test::TestRuntime& t, Reward& r) {
    // Returns a difference, so callers need not know the balance and a refused claim reads as 0.
    int before = t.store.getInt(SaveKeys::kTotalXp);
    r.canvas->setActive(true);
    r.dr->BT_RewardAccept();
    // The panel closes at once; the XP comes only after the wait.
    EXPECT_FALSE(r.canvas->activeSelf());
    t.seconds(1.1);
    return t.store.getInt(SaveKeys::kTotalXp) - before;
}

TEST(DailyReward, FirstLaunchSeedsDayOneAndPaysOncePerWeekdayName) {
    test::TestRuntime t;
    Reward r = homeWithReward(t);
    // kIncValue is the day of the cycle the next claim pays. It starts at 1 and moves on only with
    // an accepted claim.
    EXPECT_EQ(t.store.getInt(SaveKeys::kIncValue), 1);
    EXPECT_EQ(t.store.getInt(SaveKeys::kFirsttimeSet), 100);
    EXPECT_TRUE(r.button->activeSelf());
    EXPECT_EQ(r.dr->XP_REWARD_TXT->text(), "+500");
    // Switched on after the first frame, so the startup writes are not in the list.
    t.store.recordTransactions = true;
    EXPECT_EQ(claim(t, r), 500);
    EXPECT_EQ(t.store.transactions,
              (std::vector<std::vector<std::string>>{{"INC_VALUE", "ACCEPT_DAY", "TOTAL_XP", "TICK_VAL"}}))
        << "a claim lands whole or not at all";
    EXPECT_EQ(t.store.getString(SaveKeys::kAcceptDay), "Monday");
    EXPECT_EQ(t.store.getInt(SaveKeys::kIncValue), 2);
    EXPECT_EQ(t.store.getInt(SaveKeys::kTickVal), 1);
    EXPECT_EQ(claim(t, r), 0) << "second claim the same day";
    EXPECT_EQ(t.store.getInt(SaveKeys::kIncValue), 2);
}

TEST(DailyReward, SevenDayCycleThenDayOneAgain) {
    test::TestRuntime t;
    Reward r = homeWithReward(t);
    // The reward grows by 250 a day from 500 to 2000 on day seven, then starts over, so claim
    // eight pays 500 again.
    const int expected[] = {500, 750, 1000, 1250, 1500, 1750, 2000, 500, 750};
    for (int d = 0; d < 9; ++d) {
        t.clock.set(at(21 + d));
        t.frames(1);
        EXPECT_EQ(claim(t, r), expected[d]) << "claim " << d + 1;
    }
    // Nine claims are one full cycle and two more, which leaves day 3 next.
    EXPECT_EQ(t.store.getInt(SaveKeys::kIncValue), 3);
}

TEST(DailyReward, SameWeekdayAWeekLaterIsRefusedUntilTheNextDay) {
    test::TestRuntime t;
    Reward r = homeWithReward(t);
    EXPECT_EQ(claim(t, r), 500);  // Monday
    t.clock.set(at(28));          // next Monday
    t.frames(1);
    // The last claim is remembered by weekday name only, so Monday the 28th looks like the Monday
    // already paid. Tuesday then pays 750, day two, because the refusal did not move the cycle on.
    EXPECT_EQ(claim(t, r), 0);
    t.clock.set(at(29));
    t.frames(1);
    EXPECT_EQ(claim(t, r), 750);
}

TEST(DailyReward, ButtonShownOnlyWhenTodayDiffersFromTheLastClaim) {
    test::TestRuntime t;
    // Stored before the scene is built. The test clock starts on a Monday, as the first test's
    // claim shows, so today counts as already claimed.
    t.store.setString(SaveKeys::kAcceptDay, "Monday");
    Reward r = homeWithReward(t);
    EXPECT_FALSE(r.button->activeSelf());
}

// ---- free-XP timer --------------------------------------------------------------

struct Home {
    Counter* counter = nullptr;
    Label* label = nullptr;
};

Home homeWithCounter(test::TestRuntime& t) {
    Home h;
    t.scene("HomeScene", [&](Scene& s) {
        h.counter = &s.create("Counter").addComponent<Counter>();
        GameObject& lbl = s.create("Enable_Time_Lbl");
        h.label = &lbl.addComponent<Label>();
        lbl.addComponent<Enable_Time_Lbl>();
    });
    t.frames(1);
    return h;
}

// The wait is kept in the store as seconds left, not as an end time.
float wait(test::TestRuntime& t) { return t.store.getFloat(SaveKeys::kFreecoinEnableTime); }

TEST(FreeXpTimer, CountsDownOncePerSecondAndTheLabelShowsMinutesAndSeconds) {
    test::TestRuntime t;
    Home h = homeWithCounter(t);
    EXPECT_EQ(t.store.getInt(SaveKeys::kOneTimeSet), 1);
    EXPECT_EQ(h.label->text(), "");
    // Starts the wait at a full 3600 seconds, whatever was left before.
    h.counter->FreeCoin_Disable();
    t.frames(1);
    EXPECT_FLOAT_EQ(wait(t), 3600);
    EXPECT_EQ(h.label->text(), "60:00");
    t.seconds(3.0);
    EXPECT_FLOAT_EQ(wait(t), 3597);
    h.counter->FreeCoin_Disable();  // a second restart keeps one chain
    t.seconds(2.0);
    // The restart goes back to 3600 and two seconds pass. Two countdowns running side by side
    // would have left 3596.
    EXPECT_FLOAT_EQ(wait(t), 3598);
}

TEST(FreeXpTimer, LabelFormat) {
    const struct {
        float t;
        const char* text;
    } rows[] = {{3600, "60:00"}, {65, "01:05"}, {59, "00:59"}, {1, "00:01"}, {0, ""}, {-5, ""}, {6000, "100:00"}};
    for (const auto& r : rows) EXPECT_EQ(Enable_Time_Lbl::format(r.t), r.text) << r.t;
}

TEST(FreeXpTimer, PauseAdvanceResumeSubtractsWholeSecondsAway) {
    test::TestRuntime t;
    Home h = homeWithCounter(t);
    h.counter->FreeCoin_Disable();
    t.seconds(10.0);
    ASSERT_FLOAT_EQ(wait(t), 3590);
    t->applicationPause(true);
    // The flag and the exit time are stored on pausing; on return the flag tells the counter that
    // time away has still to be subtracted.
    EXPECT_EQ(t.store.getInt(SaveKeys::kFoucusSss), 1);
    EXPECT_FALSE(t.store.getString(SaveKeys::kExitTime).empty());
    // Away for 999.9 s without frames (the app is in the background).
    t.clock.advance(999.9);
    t->applicationPause(false);
    t.frames(1);
    EXPECT_EQ(t.store.getInt(SaveKeys::kFoucusSss), 0);
    // Only whole seconds count: 999.9 away plus one frame of 1/60 s is still 999, so 2591 remain.
    EXPECT_FLOAT_EQ(wait(t), 3590 - 999);
    EXPECT_FLOAT_EQ(Counter::timeLeft_Tap10X, 3590 - 999);
    t.seconds(2.0);
    EXPECT_FLOAT_EQ(wait(t), 3590 - 999 - 2) << "the countdown goes on after the return";
}

TEST(FreeXpTimer, RestartWithALaterClockSubtractsTheTimeClosed) {
    test::TestRuntime t;
    {
        Home h = homeWithCounter(t);
        h.counter->FreeCoin_Disable();
        t.seconds(5.0);
        t->applicationQuit();
    }
    ASSERT_FLOAT_EQ(wait(t), 3595);
    // The process ends; a new one starts 1000 s later on the same store.
    t.runtime.reset();
    // Static fields survive inside the test process; clearing this one stands for a fresh start,
    // so the wait has to come from the store.
    Counter::timeLeft_Tap10X = 0;
    t.clock.set(t.clock.nowLocalTicks() + 1000 * kTicksPerSecond);
    t.runtime = std::make_unique<Runtime>(Services{&t.store, &t.clock, &t.device, &t.random, nullptr, nullptr});
    Home h = homeWithCounter(t);
    EXPECT_FLOAT_EQ(wait(t), 2595) << "the first frame of the home scene subtracts the time closed";
    t.seconds(1.0);
    EXPECT_FLOAT_EQ(wait(t), 2594);
    t.frames(1);
    // 2594 seconds are 43 * 60 + 14.
    EXPECT_EQ(h.label->text(), "43:14");
}

TEST(FreeXpTimer, WaitGoesOnCountingWhenTheHomeSceneStartsAgain) {
    test::TestRuntime t;
    // Marks the first-start setup as done, so the stored wait is taken up as it is.
    // FreeCoin_Disable is never called here; the countdown has to go on by itself.
    t.store.setInt(SaveKeys::kOneTimeSet, 1);
    t.store.setFloat(SaveKeys::kFreecoinEnableTime, 100);
    homeWithCounter(t);
    t.seconds(3.0);
    EXPECT_FLOAT_EQ(wait(t), 97);
}

TEST(FreeXpTimer, UnreadableExitTimeLeavesTheWaitAsStored) {
    test::TestRuntime t;
    t.store.setInt(SaveKeys::kOneTimeSet, 1);
    t.store.setFloat(SaveKeys::kFreecoinEnableTime, 500);
    t.store.setInt(SaveKeys::kFoucusSss, 1);
    t.store.setString(SaveKeys::kExitTime, "12ab");
    homeWithCounter(t);
    // The flag is cleared although the time could not be read, so the same bad text is not tried
    // again on a later start.
    EXPECT_EQ(t.store.getInt(SaveKeys::kFoucusSss), 0);
    EXPECT_FLOAT_EQ(wait(t), 500);
}

TEST(FreeXpTimer, ClockSetBackLengthensTheWait) {
    test::TestRuntime t;
    Home h = homeWithCounter(t);
    h.counter->FreeCoin_Disable();
    t->applicationPause(true);
    // 60.5 s back; the frame of the return adds 1/60 s, and the fraction is dropped.
    t.clock.set(t.clock.nowLocalTicks() - 605 * kTicksPerSecond / 10);
    t->applicationPause(false);
    t.frames(1);
    EXPECT_FLOAT_EQ(wait(t), 3660);
}

TEST(FreeXpTimer, AWaitThatRunsOutWhileAwayEndsAtZero) {
    test::TestRuntime t;
    Home h = homeWithCounter(t);
    h.counter->FreeCoin_Disable();
    t->applicationPause(true);
    // Two hours away against a wait of one hour: the result is held at 0 and does not go negative.
    t.clock.advance(7200);
    t->applicationPause(false);
    t.frames(1);
    EXPECT_FLOAT_EQ(wait(t), 0);
    EXPECT_EQ(h.label->text(), "");
}

// ---- loading scene ------------------------------------------------------------------

TEST(LoadingScene, CountsTo99AndThenActivatesTheJourneyScene) {
    test::TestRuntime t;
    bool built = false;
    t->scenes().add("Level3", [&](Scene& s) {
        built = true;
        s.create("AllScripts");
    });
    Loading_Script* ls = nullptr;
    // Leaves the state of an interrupted journey behind, with time stopped as well. The first
    // frame of the loading scene must reset it, or the next journey would start with it.
    GameManager::levelNo = 3;
    GameManager::speed = 40;
    GameManager::isGameOver = true;
    GameManager::isTrainStop = true;
    t->time().timeScale = 0;
    t.scene("Loading", [&](Scene& s) {
        GameObject& o = s.create("Loading_Script");
        ls = &o.addComponent<Loading_Script>();
        GameObject& bar = s.create("Fill_Bar", &o);
        ls->Fill_Bar = &bar.addComponent<Image>();
        ls->Count_TXT = &s.create("Count_TXT", &o).addComponent<Label>();
    });
    std::vector<std::string> shown;
    t.frames(1);
    EXPECT_EQ(t->time().timeScale, 1);
    EXPECT_EQ(GameManager::speed, 0);
    EXPECT_FALSE(GameManager::isGameOver);
    EXPECT_FALSE(GameManager::isTrainStop);
    EXPECT_EQ(ls->Count_TXT->text(), "0 %");
    // Must be an ASSERT, since the next line follows the pointer.
    ASSERT_TRUE(ls->async);
    EXPECT_EQ(ls->async->sceneName, "Level3");
    // The text is noted before each frame and only while Loading is still active, so ls is not
    // used after its scene is gone, and the last entry is what the player saw just before the
    // switch.
    for (int i = 0; i < 200 && t->scenes().activeName() == "Loading"; ++i) {
        shown.push_back(ls->Count_TXT->text());
        t.frames(1);
    }
    EXPECT_TRUE(built);
    EXPECT_EQ(t->scenes().activeName(), "Level3");
    EXPECT_EQ(shown.back(), "99 %");
    for (auto& s : shown) EXPECT_NE(s, "100 %");
}

TEST(LoadingScene, AJourneyWithoutASceneReturnsHome) {
    test::TestRuntime t;
    t->scenes().add("HomeScene", [](Scene& s) { s.create("home"); });
    // Level12 is not registered, which is what a journey number past the end of the map leads to.
    // The script must go home instead of waiting for it.
    GameManager::levelNo = 12;
    // The bar and the counter text are left unset on purpose to keep the scene small; the script
    // has to reach the switch without them.
    t.scene("Loading", [&](Scene& s) { s.create("Loading_Script").addComponent<Loading_Script>(); });
    for (int i = 0; i < 200 && t->scenes().activeName() == "Loading"; ++i) t.frames(1);
    EXPECT_EQ(t->scenes().activeName(), "HomeScene");
    GameManager::levelNo = 0;
}

}  // namespace
}  // namespace ml
