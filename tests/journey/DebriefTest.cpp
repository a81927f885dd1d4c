// The journey log behind the debrief, the details panel over the end panels, and the personal
// best on the completion panel.
#include "JourneyFixture.h"
#include "journey/JourneyLog.h"
#include "menus/Debrief_Dialog.h"
#include "motion/AITrainScript.h"
#include "platform/ui/Button.h"
#include "state/PersonalBests.h"

namespace ml::test {

namespace {

// The tests set GameManager's static state by hand, let the journey run for a stated time, then
// read what JourneyLog recorded, either as entries or as finished text lines. Of the helpers,
// standAt and click drive the game, while log, of and shownLines read the result.
class DebriefTest : public JourneyTest {
protected:
    // Looked up afresh on each call, so after a reload the tests read the current instance; call
    // it only while one exists.
    JourneyLog& log() { return *JourneyLog::instance; }
    // Copies the matching entries in log order, which is why the tests can take p[0] as the
    // earlier of two.
    std::vector<JourneyLog::Entry> of(JourneyLog::Kind kind) {
        std::vector<JourneyLog::Entry> out;
        for (auto& e : log().entries())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // The train put `z` metres down the line, standing, its own motion off.
    void standAt(float z) {
        holdTrainStill();
        obj("Train").transform().setPosition({0, 0, z});
        GameManager::speed = 0;
        // These 0.05 s give the game frames in which to notice the new place, and they count
        // towards a stand measured from here.
        run(0.05);
    }
    void click(GameObject& o) {
        // ASSERT_TRUE returns from this helper alone, so after a failure the calling test still
        // goes on.
        ASSERT_TRUE(o.activeInHierarchy()) << o.name();
        o.getComponent<Button>()->click();
        t.frames(1, kFps);
    }
    // The "Details" key of the panel `panel`.
    GameObject& detailsOf(const std::string& panel) { return *obj(panel).findChild("debriefBtn"); }
    std::vector<std::string> shownLines() {
        std::vector<std::string> out;
        // The first missing index ends the walk, so the rows must be numbered without gaps; rows
        // with empty text are left out of the result.
        for (int i = 0; t->findAny("debriefLine" + std::to_string(i)); ++i)
            if (auto s = text("debriefLine" + std::to_string(i)); !s.empty()) out.push_back(s);
        return out;
    }
};

}  // namespace

TEST_F(DebriefTest, PenaltiesCarryTheirTimePlaceAndCauseAndARunOfThemIsOneLine) {
    loadAndRelease();
    throttle().setValue(10);
    run(6);
    const float kmBefore = log().km();
    ASSERT_GT(kmBefore, 0.02f) << "the train has run";
    GameManager::speedLimit = 20;  // over it at the next checks
    // The checks fall 3 s after the release and every 5 s from then on. With 6 s already run,
    // these 7.1 s take in the checks at 8 s and 13 s, and the 5 s run below takes in the one at 18
    // s.
    run(7.1);
    GameManager::speedLimit = 250;
    GameManager::speedLimit_Min = 240;  // and now under the minimum
    run(5);
    auto p = of(JourneyLog::Kind::Penalty);
    ASSERT_EQ(p.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(p[i].what, "over the 20 limit");
        EXPECT_EQ(p[i].points, 7);
        EXPECT_GT(p[i].km, kmBefore);
    }
    EXPECT_EQ(p[1].clock - p[0].clock, 5) << "one over-speed check every 5 s";
    EXPECT_EQ(p[2].what, "under the 240 minimum");
    // Three checks at 7 points each make 21, so the points in the entries add up to the accuracy
    // really lost.
    EXPECT_EQ(GameManager::accuracy, 100 - 21) << "the log only listens";

    auto lines = log().lines();
    ASSERT_EQ(lines.size(), 2u);
    char place[64];
    std::snprintf(place, sizeof place, "%s at %.1f km: ", GamePlayManager::clockText(p[0].clock).c_str(),
                  static_cast<double>(p[0].km));
    // The two over-speed entries follow each other with the same cause, so they share a line: time
    // and place come from the first, the "until" time from the second, and the points are summed,
    // 7 + 7 = 14.
    EXPECT_EQ(lines[0], std::string(place) + "over the 20 limit 2 times until " +
                            GamePlayManager::clockText(p[1].clock) + ", -14");
    EXPECT_NE(lines[1].find(": under the 240 minimum, -7"), std::string::npos) << lines[1];
}

TEST_F(DebriefTest, AStandBeforeARedSignalLastsUntilItClears) {
    const struct {
        float z;
        bool held;
    } cases[] = {
        {300, true},   // 100 m before the signal
        {50, false},   // 350 m before it: not yet its train
        {450, false},  // past it
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.z);
        loadAndRelease();
        obj("AITrain").getComponent<AITrainScript>()->enabled = false;  // it never clears the signal itself
        standAt(c.z);
        run(6);
        obj("AITrain").getComponent<AITrainScript>()->signalOnForUserTrain();
        run(2);
        auto held = of(JourneyLog::Kind::Signal);
        ASSERT_EQ(held.size(), c.held ? 1u : 0u);
        if (c.held) {
            // The stand is the 0.05 s inside standAt plus the 6 s before the signal clears; the 2
            // s run after that must not be counted.
            EXPECT_NEAR(held[0].seconds, 6.05, 0.05);
            EXPECT_NE(log().lines()[0].find("held at a red signal for 6 s"), std::string::npos) << log().lines()[0];
        }
    }
}

TEST_F(DebriefTest, StationDwellTurnsAndHowTheJourneyEnded) {
    GameManager::isFirstLeftTurn = true;  // left from an earlier journey: not taken in this one
    loadAndRelease();
    standAt(600);  // on the platform: the station stop begins
    run(10.5);     // the stop's ten seconds, then the train stands a little longer
    GameManager::speed = 10;
    // Moving off at speed 10 ends the stand, so the dwell is closed before the turn is taken.
    run(0.05);
    GameManager::isFirstRightTurn = true;
    run(0.05);
    hud().gameOver("You are on 2<size=25>nd</size> rank");
    run(1);

    auto stops = of(JourneyLog::Kind::Station);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(stops[0].seconds, 10.5, 0.05);
    auto turns = of(JourneyLog::Kind::Turn);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].what, "took the first right turn");
    const auto& end = log().ending();
    EXPECT_TRUE(end.ended);
    EXPECT_FALSE(end.completed);
    // The size tags around "nd" are markup for the label and must not reach the log's plain text.
    EXPECT_EQ(end.message, "You are on 2nd rank");
    EXPECT_NEAR(end.kmToGo, (kTestLevelEndZ - 600) / 1000, 0.01);
    auto lines = log().lines();
    ASSERT_EQ(lines.size(), 3u);
    // The text gives whole seconds, rounded: a dwell of about 10.5 s reads as 11.
    EXPECT_NE(lines[0].find("station stop, dwell 11 s"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[2], "You are on 2nd rank at " + GamePlayManager::clockText(end.clock) + " with " +
                            GamePlayManager::clockText(gp().secTimer) + " left, 0.3 km short of the end");
    // Nothing after the end is recorded.
    GameManager::isSecondRightTurn = true;
    run(1);
    EXPECT_EQ(log().lines(), lines);
}

TEST_F(DebriefTest, DetailsOpenOverEachEndPanelAndBackOrCloseReturnsToIt) {
    for (const char* how : {"close key", "back key"}) {
        for (bool completed : {true, false}) {
            SCOPED_TRACE(std::string(how) + (completed ? ", completed" : ", failed"));
            loadAndRelease();
            if (completed)
                hud().levelCompleted();
            else
                hud().gameOver("Time Over");
            const std::string below = completed ? "popupBG3" : "popupBG2";
            t.frames(1, kFps);
            // The button is looked up under the panel being shown, because both end panels have a
            // child of the same name.
            click(detailsOf(below));
            EXPECT_TRUE(shown("debriefPanel"));
            EXPECT_TRUE(shown(below)) << "the end panel stays under the details";
            auto lines = shownLines();
            ASSERT_FALSE(lines.empty());
            // rfind with position 0 can match only at the start of the string, so a result of 0
            // means "begins with".
            EXPECT_EQ(lines.back().rfind(completed ? "Arrived at " : "Time Over at ", 0), 0u) << lines.back();
            if (std::string(how) == "close key") {
                click(obj("debriefCloseBtn"));
            } else {
                // Press and release are queued with a frame after each, so the game sees two
                // separate key changes.
                t->input().queueKey(Key::Back, true);
                t.frames(1, kFps);
                t->input().queueKey(Key::Back, false);
                t.frames(1, kFps);
            }
            EXPECT_FALSE(shown("debriefPanel"));
            EXPECT_TRUE(shown(below));
            EXPECT_FALSE(shown("popupBG4")) << "the back key closed the details and paused nothing";
        }
    }
}

TEST_F(DebriefTest, TheCompletionPanelTellsTheNewBest) {
    t.store.setInt("LEVEL_0_BEST_TIME", 80);
    t.store.setInt("LEVEL_0_BEST_ACCURACY", 100);
    GameManager::levelNo = 0;
    loadAndRelease();
    run(20.4);  // the journey clock reads 00:20
    hud().levelCompleted();
    // The stored best of 80 s less the new 20 s gives the 60 s in the text.
    EXPECT_EQ(text("bestLine"), "New best: 00:20, 60 s faster");
    EXPECT_EQ(t.store.getInt("LEVEL_0_BEST_TIME"), 20);
    EXPECT_EQ(t.store.getInt("LEVEL_0_BEST_ACCURACY"), 100);
}

TEST(DebriefDialogFit, LongLogsKeepTheirFirstLinesAndTheEnding) {
    const std::vector<std::string> five = {"a", "b", "c", "d", "end"};
    EXPECT_EQ(Debrief_Dialog::fit(five, 5), five);
    // With room for 4 lines, one goes to the ending and one to the marker, which leaves two for
    // the start; "c" and "d" are the 2 counted as more.
    EXPECT_EQ(Debrief_Dialog::fit(five, 4), (std::vector<std::string>{"a", "b", "... and 2 more", "end"}));
    EXPECT_EQ(Debrief_Dialog::fit({}, 4), std::vector<std::string>{});
}

TEST(DebriefDialogChart, SamplesBroughtDownKeepEveryDrop) {
    EXPECT_EQ(Debrief_Dialog::chartValues({100, 93, 86}, 48), (std::vector<int>{100, 93, 86}));
    std::vector<int> many(100, 100);
    for (std::size_t i = 60; i < many.size(); ++i) many[i] = 93;
    // A single low sample at the very end is the hard case: averaged with its nine neighbours of
    // 93 it would come out near 92 and the drop to 79 would be lost.
    many.back() = 79;
    auto v = Debrief_Dialog::chartValues(many, 10);
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v.front(), 100);
    EXPECT_EQ(v.back(), 79) << "the last drop shows";
    EXPECT_NE(std::find(v.begin(), v.end(), 93), v.end());
}

}  // namespace ml::test
