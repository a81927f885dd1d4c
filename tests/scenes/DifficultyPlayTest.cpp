// Stops judged against the stop mark of a level file's platform, the HUD's stop distance, and
// the levels check on every difficulty.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/LevelsCommand.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "journey/StopJudge.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"
#include "support/TestLevels.h"

namespace ml {
namespace {

using test::levelPath;

// tests/levels/station.json: a stop at "Halt" (platform 250 to 350 m), an engine without
// coaches (16 m), so its mark is 8 m past the platform's middle: the front is on it when the
// engine's middle stands at 300 m.
struct StationStop : ::testing::Test {
    std::unique_ptr<test::GameRuntime> t;
    Scene* scene = nullptr;

    void load(int difficulty) {
        t.reset();  // one runtime at a time
        t = std::make_unique<test::GameRuntime>();
        std::vector<std::string> errors;
        auto level = loadLevelFile(levelPath("station.json"), errors);
        ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
        t->store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        t->store.setInt(SaveKeys::kDifficulty, difficulty);
        LevelDef def = *level;
        scene = &t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        t->seconds(4.2);
        ASSERT_TRUE(GamePlayManager::instance->isTrainStart);
    }
    GameObject& train() { return *scene->find("Train"); }
    // Runs at `speed` until the engine's middle has passed `z`.
    void driveTo(float z, int speed = 30) {
        for (int i = 0; i < 60 * 60 && train().transform().position().z < z; ++i) {
            GameManager::speed = speed;
            t->frames(1);
        }
    }
    // Puts the engine's middle at `z` and stands it there.
    void standAt(float z) {
        Vec3 p = train().transform().position();
        train().transform().setPosition({p.x, p.y, z});
        GameManager::speed = 0;
        t->frames(30);
    }
    std::string hudText() {
        GameObject* card = scene->findAny("stopDistance");
        if (!card || !card->activeInHierarchy()) return "";
        return scene->findAny("stopDistanceLbl")->getComponent<Label>()->text();
    }
};

TEST_F(StationStop, AStopThreeMetresShortCostsAccuracyOnExpertOnly) {
    const struct {
        int difficulty;
        int accuracy;
        const char* verdict;
    } cases[] = {
        {0, 100, "Stopped 3.0 m short"}, {1, 100, "Stopped 3.0 m short"}, {2, 96, "Stopped 3.0 m short: -4 accuracy"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.difficulty);
        load(c.difficulty);
        driveTo(290);
        standAt(297);
        EXPECT_EQ(GameManager::msgDisplay, "Waiting for passengers");
        EXPECT_EQ(GameManager::accuracy, c.accuracy);
        EXPECT_EQ(StopJudge::last().text, c.verdict);
        EXPECT_EQ(hudText(), c.verdict) << "the HUD shows the verdict during the stop";
        EXPECT_EQ(scene->findAny("accuracyLbl")->getComponent<Label>()->text(), std::to_string(c.accuracy));
    }
}

TEST_F(StationStop, ExpertStopsFarOffOrOnTheMark) {
    const struct {
        float z;
        int accuracyBefore, accuracy;
    } cases[] = {{306.5f, 100, 86}, {291.0f, 100, 86}, {300.6f, 90, 95}, {304.9f, 100, 92}};
    for (auto c : cases) {
        SCOPED_TRACE(c.z);
        load(2);
        t->store.setInt(SaveKeys::kDifficulty, 1);  // chosen now, it holds from the next journey
        driveTo(285);
        GameManager::accuracy = c.accuracyBefore;
        standAt(c.z);
        EXPECT_EQ(GameManager::accuracy, c.accuracy) << StopJudge::last().text;
        EXPECT_EQ(StopJudge::stops(), 1) << "one verdict per platform";
        t->seconds(2);
        EXPECT_EQ(StopJudge::stops(), 1);
    }
}

// The card counts down over the last 200 m before the mark (front of the train to the mark),
// in tenths over the last 10, says when the front is past it, and is hidden elsewhere.
TEST_F(StationStop, TheHudShowsTheDistanceOverTheLast200Metres) {
    load(1);
    EXPECT_EQ(hudText(), "") << "the start is 300 m before the mark";
    GameObject* stop = scene->findAny("StationStop");
    ASSERT_TRUE(stop);
    const struct {
        float z;
        const char* shown;
    } cases[] = {{90, ""},
                 {120, "STOP MARK 180 m"},
                 {250, "STOP MARK 50 m"},
                 {294.3f, "STOP MARK 5.7 m"},
                 {300.0f, "ON THE MARK"},
                 {302.5f, "PAST 2.5 m"}};
    for (auto c : cases) {
        Vec3 p = train().transform().position();
        train().transform().setPosition({p.x, p.y, c.z});
        GameManager::speed = 0;
        stop->setActive(false);  // no stop yet: only the reading
        t->frames(1);
        EXPECT_EQ(hudText(), c.shown) << c.z;
    }
    stop->setActive(true);
    t->frames(10);
    EXPECT_EQ(hudText(), "Stopped 2.5 m past");
    t->seconds(10.5);
    GameManager::speed = 30;
    t->frames(10);
    EXPECT_EQ(hudText(), "") << "the platform stopped at counts no more";
}

// The levels check drives every difficulty: a limit the careful drive keeps on standard but not
// on expert's 80 % fails the check, naming expert.
TEST(LevelsCheckDifficulty, ARunThatWinsOnStandardFailsOnExpertByTime) {
    std::ifstream in(levelPath("station.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string level = text.str();
    const std::string dir = ::testing::TempDir() + "/difficulty";
    std::filesystem::create_directories(dir);
    auto check = [&](const std::string& timer, std::string& out, std::string& err) {
        std::string t = level;
        t.replace(t.find(R"("timer": 600)"), 12, R"("timer": )" + timer);
        std::ofstream(dir + "/station.json") << t;
        std::ostringstream o, e;
        int code = runLevelsCommand({"check", dir + "/station.json"}, o, e);
        out = o.str(), err = e.str();
        return code;
    };
    std::string out, err;
    ASSERT_EQ(check("600", out, err), 0) << err;
    // "drive: completed in N of 600 s": a limit just over N wins on standard only.
    auto at = out.find("completed in ");
    ASSERT_NE(at, std::string::npos) << out;
    int used = std::stoi(out.substr(at + 13));
    EXPECT_NE(out.find("EXPERT: " + std::to_string(used) + " of 480 s"), std::string::npos) << out;
    EXPECT_NE(out.find("RELAXED: " + std::to_string(used) + " of 1200 s"), std::string::npos) << out;
    EXPECT_EQ(check(std::to_string(used + 2), out, err), 2) << out;
    EXPECT_NE(err.find("a careful drive on EXPERT does not finish the journey: \"Time Over\""), std::string::npos)
        << err;
}

}  // namespace
}  // namespace ml
