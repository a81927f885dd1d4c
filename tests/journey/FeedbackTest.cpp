// What a player hears and reads when things go wrong or right: the failure sting, the over-speed
// alert with the flashing limit, the hint after a wrong branch, the placing of a race won.
#include "JourneyFixture.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "trackside/TrainDetectingScript.h"

namespace ml::test {

TEST_F(JourneyTest, EveryFailureSoundsTheFailureSting) {
    for (const char* why : {"Time Over", "Signal Missed", "Game Over", "Station Missed"}) {
        load();
        auto* sting = obj("failSound").getComponent<AudioSource>();
        EXPECT_FALSE(sting->isPlaying());
        hud().gameOver(why);
        EXPECT_TRUE(sting->isPlaying()) << why;
    }
    t.store.setInt(SaveKeys::kSoundOnOff, 1);  // sound switched off: silence
    load();
    hud().gameOver("Time Over");
    EXPECT_FALSE(obj("failSound").getComponent<AudioSource>()->isPlaying());
}

TEST_F(JourneyTest, AnOverSpeedPenaltyAlertsAndFlashesTheLimit) {
    loadAndRelease();
    holdTrainStill();
    GameManager::speedLimit = 50;
    GameManager::speed = 60;
    std::size_t before = t.eventsOf("sound").size();
    run(3.05);
    EXPECT_EQ(GameManager::accuracy, 93);
    bool alerted = false;
    auto sounds = t.eventsOf("sound");
    for (std::size_t i = before; i < sounds.size(); ++i)
        alerted = alerted || sounds[i].find("\"alert\"") != std::string::npos;
    EXPECT_TRUE(alerted);
    auto colour = [&] { return obj("SpeedLimitTxt").getComponent<Label>()->color; };
    EXPECT_NE(colour(), (Color{1, 1, 1, 1}));  // the limit flashes ...
    run(1.5);
    EXPECT_EQ(colour(), (Color{1, 1, 1, 1}));  // ... and settles back
}

TEST_F(JourneyTest, AWrongBranchTellsWhichWayTheBoardPointed) {
    for (auto [warn, hint] : {std::pair{"left", "The board pointed left: press LEFT when its arrow blinks"},
                              {"right", "The board pointed right: press RIGHT when its arrow blinks"}}) {
        loadAndRelease();
        std::string(warn) == "left" ? gp().Turn_Left_Ahead() : gp().Turn_Right_Ahead();
        auto& siding = t->activeScene()->create("GameOver");
        siding.addComponent<TrainDetectingScript>().onTriggerEnter(obj("Train"));
        run(0.1);
        EXPECT_EQ(text("gameOverMsg"), "Game Over");
        EXPECT_EQ(text("NEED_Upgrade"), hint);
    }
}

TEST_F(JourneyTest, ARaceWonShowsThePlacing) {
    load();
    gp().Racing_Train_Obj = &t->activeScene()->create("RACING_AITrain");  // a race
    EXPECT_FALSE(shown("racePlace"));
    hud().levelCompleted();
    EXPECT_TRUE(shown("racePlace"));
    EXPECT_EQ(text("racePlace"), "You are on 1<size=25>st</size> rank");
    // Without an opponent there is no placing.
    load();
    gp().Racing_Train_Obj = Ref<GameObject>();
    hud().levelCompleted();
    EXPECT_FALSE(shown("racePlace"));
}

}  // namespace ml::test
