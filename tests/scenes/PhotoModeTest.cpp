// Photo mode in a level scene, headless: what it hides and shows, its keys, and the picture of
// the journey's last moment behind the completion panel's share key.
#include <gtest/gtest.h>

#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "platform/ui/Button.h"
#include "scenery/PhotoMode.h"
#include "scenes/LevelScene.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"
#include "world/levels/LevelFile.h"

namespace ml {
namespace {

// Opens photo mode and the completion panel in a headless level by clicking named buttons and
// queuing keys, then checks which objects are active and what was logged. SetUp builds the scene
// and runs it past the start; the helpers each run the frames their input needs. The tests stand
// in for the window: the photo desk only holds a request until someone takes it and hands bytes
// back.
struct PhotoModeScene : ::testing::Test {
    std::unique_ptr<test::GameRuntime> t = std::make_unique<test::GameRuntime>();
    Scene* scene = nullptr;

    void SetUp() override {
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/journey.json", errors);
        ASSERT_TRUE(level);
        t->store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        LevelDef def = *level;
        scene = &t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        t->seconds(4.2);
    }
    bool showing(const std::string& n) {
        GameObject* o = scene->findAny(n);
        // A missing object counts as not showing, the same as a hidden one, and a child is hidden
        // when a parent is.
        return o && o->activeInHierarchy();
    }
    void click(const std::string& n) {
        GameObject* o = t->runtime->find(n);
        // A failed assert leaves only this helper; the calling test runs on.
        ASSERT_TRUE(o) << n;
        o->getComponent<Button>()->click();
        t->frames(1);
    }
    void key(Key k) {
        t->runtime->input().queueKey(k, true);
        t->frames(1);
        t->runtime->input().queueKey(k, false);
        t->frames(1);
    }
    PhotoMode& mode() { return *scene->findAny("PhotoMode")->getComponent<PhotoMode>(); }
};

TEST_F(PhotoModeScene, OpensFromThePausePanelWithoutTheHudAndBackReturnsToIt) {
    click("pauseBtn");
    click("photoBtn");
    ASSERT_TRUE(mode().isOpen());
    EXPECT_FALSE(showing("pauseBtn"));
    EXPECT_FALSE(showing("popupBG4"));
    EXPECT_TRUE(showing("photoShutterBtn"));
    EXPECT_TRUE(showing("photoCamera"));
    // The arrows turn the camera while the journey stays paused.
    const float yaw = mode().yaw();
    // Held by hand for half a second, because key() would release it after one frame.
    t->runtime->input().queueKey(Key::Left, true);
    t->seconds(0.5);
    t->runtime->input().queueKey(Key::Left, false);
    t->frames(1);
    // Left lowers the yaw, here by more than 20 in half a second.
    EXPECT_LT(mode().yaw(), yaw - 20);
    EXPECT_TRUE(GameManager::isGamePause);
    key(Key::Enter);
    EXPECT_TRUE(t->runtime->photos().pending()) << "Enter is the shutter";
    // Back leaves photo mode for the pause panel; it does not resume the journey.
    key(Key::Back);
    EXPECT_FALSE(mode().isOpen());
    EXPECT_TRUE(showing("resumeBtn"));
    EXPECT_FALSE(showing("photoCamera"));
    EXPECT_TRUE(GameManager::isGamePause);
}

TEST_F(PhotoModeScene, TheShareKeyOfTheCompletionPanelOffersTheLastMomentWithTheText) {
    GeneralFunctions::instance->levelCompleted();
    t->frames(2);
    PhotoDesk& desk = t->runtime->photos();
    ASSERT_TRUE(desk.pending()) << "the last moment is asked for";
    // take() hands over the waiting request, and developed() answers it with eight bytes, the
    // count the log must show below.
    desk.developed("PNGBYTES", *desk.take());  // what a window would hand back
    // Gives the completion panel time to come up; its share key is clicked next.
    t->seconds(3);
    ASSERT_TRUE(showing("popupBG3"));
    // Drops what was logged so far, so a savePhoto found below can only come after the share
    // click.
    t->events.clear();
    click("shareBtn");
    bool shared = false;
    for (const std::string& line : t->events) {
        auto e = EventLog::Json::parse(line);
        if (e["event"] == "device" && e["call"] == "savePhoto") {
            shared = true;
            EXPECT_EQ(e["bytes"], 8);
            EXPECT_FALSE(e["text"].get<std::string>().empty());
        }
        // Checked on each line, so one save with an empty text fails the test even if a proper
        // share is logged too.
        EXPECT_FALSE(e["event"] == "device" && e["call"] == "savePhoto" && e["text"] == "") << "saved only, not shared";
    }
    EXPECT_TRUE(shared);
}

}  // namespace
}  // namespace ml
