// Level files compiled into scenes and driven: each small file under tests/levels
// shows one behaviour of the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "motion/AITrainScript.h"
#include "motion/RACING_AITrainScript.h"
#include "motion/TrainScript.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "scenes/LevelScene.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"
#include "world/levels/LevelFile.h"
#include "world/meshes/MeshKinds.h"
#include "support/TestLevels.h"

namespace ml {
namespace {

using test::levelPath;

struct LevelPlay : ::testing::Test {
    std::unique_ptr<test::GameRuntime> t = std::make_unique<test::GameRuntime>();
    Scene* scene = nullptr;

    void load(const std::string& file) {
        std::vector<std::string> errors;
        auto level = loadLevelFile(levelPath(file), errors);
        ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
        t->store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        LevelDef def = *level;
        scene = &t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        t->seconds(4.2);  // the start lights release the train after "3", "2", "1"
        ASSERT_TRUE(GamePlayManager::instance->isTrainStart);
    }
    // Holds the shared speed at `speed` (as the throttle ramp would) for `seconds`.
    void drive(int speed, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (!GameManager::isGameOver) GameManager::speed = speed;
            t->frames(1);
        }
    }
    // Drives until `done` holds or `limit` seconds have passed.
    template <class Done>
    bool driveUntil(int speed, double limit, Done done) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            if (!GameManager::isGameOver) GameManager::speed = speed;
            t->frames(1);
        }
        return done();
    }
    std::string failText() { return GeneralFunctions::instance->gameOverMsg->text(); }
    float trainZ() { return scene->find("Train")->transform().position().z; }
};

TEST_F(LevelPlay, TheStartSignalTurnsGreenWhenTheStartLightsReleaseTheTrain) {
    std::vector<std::string> errors;
    auto level = loadLevelFile(levelPath("journey.json"), errors);
    ASSERT_TRUE(level);
    t->store.setInt(SaveKeys::kFirstTimeTutorial, 100);
    LevelDef def = *level;
    scene = &t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
    GameObject* red = scene->findAny("RedLight_Start");
    GameObject* green = scene->findAny("GreenLight_Start");
    ASSERT_TRUE(red && green);
    t->seconds(1.5);
    EXPECT_TRUE(red->activeSelf() && !green->activeSelf()) << "held at red during the count";
    t->seconds(2.7);
    ASSERT_TRUE(GamePlayManager::instance->isTrainStart);
    t->frames(1);
    EXPECT_TRUE(green->activeSelf() && !red->activeSelf()) << "green once the train may go";
}

TEST_F(LevelPlay, SignalPassedRedFailsTheJourney) {
    load("signal.json");
    drive(160, 10);
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(GameManager::failReason, "Signal Missed");
    EXPECT_EQ(failText(), "Signal Missed");
}

TEST_F(LevelPlay, ComputerTrainTurnsTheSignalGreenForThePlayer) {
    load("signal.json");
    std::vector<std::string> logged;
    t->runtime->log().listener = [&](const std::string& l) { logged.push_back(l); };
    GameObject* green = scene->findAny("GreenLight_S1");
    GameObject* red = scene->findAny("RedLight_S1");
    ASSERT_TRUE(green && red);
    EXPECT_FALSE(green->activeSelf());
    ASSERT_TRUE(driveUntil(40, 60, [&] { return trainZ() > 520; }));
    EXPECT_TRUE(green->activeSelf());
    EXPECT_FALSE(red->activeSelf());
    EXPECT_FALSE(GameManager::isGameOver);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Level Not Fail"), logged.end());
}

TEST_F(LevelPlay, FirstSignalHintOncePerInstallation) {
    auto hintPlayed = [&] {
        for (auto& o : scene->objects())
            if (auto* ps = o->getComponent<ParticleEffect>(); ps && ps->kind == "sparkle" && ps->isPlaying())
                return true;
        return false;
    };
    load("signal.json");
    ASSERT_TRUE(driveUntil(40, 30, hintPlayed));
    drive(40, 5.5);
    EXPECT_EQ(t->store.getInt(SaveKeys::kFirstSignal), 100);

    // A new journey with the same saved progress: no hint.
    load("signal.json");
    EXPECT_FALSE(driveUntil(40, 20, hintPlayed));
}

TEST_F(LevelPlay, RaceLostWhenTheOpponentArrivesFirst) {
    load("race.json");
    drive(10, 40);
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(failText(), "You are on 2<size=25>nd</size> rank");
    EXPECT_EQ(GameManager::failReason, "");
}

TEST_F(LevelPlay, RaceWonByArrivingFirst) {
    load("race.json");
    ASSERT_TRUE(driveUntil(150, 40, [] { return GameManager::isGameOver; }));
    EXPECT_EQ(GameManager::Lvl_XP, 1000);  // completed and scored
    EXPECT_EQ(failText(), "");
    // The opponent was on its way.
    EXPECT_GT(scene->find("RACING_AITrain")->getComponent<RACING_AITrainScript>()->getCurrentPoint(), 0);
}

TEST_F(LevelPlay, TunnelSwitchesToTheTunnelViewAndBack) {
    load("tunnel.json");
    auto* hud = GeneralFunctions::instance.get();
    auto* cameraBtn = scene->find("CameraBtn")->getComponent<Button>();
    ASSERT_TRUE(driveUntil(60, 30, [&] { return trainZ() > 230; }));
    EXPECT_TRUE(hud->variousTrainCamera[2]->enabled);
    EXPECT_FALSE(hud->variousTrainCamera[0]->enabled);
    EXPECT_FALSE(cameraBtn->interactable);
    ASSERT_TRUE(driveUntil(60, 30, [&] { return trainZ() > 370; }));
    EXPECT_TRUE(hud->variousTrainCamera[0]->enabled);
    EXPECT_FALSE(hud->variousTrainCamera[2]->enabled);
    EXPECT_TRUE(cameraBtn->interactable);
}

TEST_F(LevelPlay, RunningIntoAnObstructionCrashes) {
    load("crash.json");
    ASSERT_TRUE(driveUntil(80, 20, [] { return GameManager::isGameOver; }));
    EXPECT_EQ(GameManager::failReason, "Train Crash");
    EXPECT_LT(trainZ(), 250);
    drive(0, 1.2);
    EXPECT_EQ(failText(), "Train Crash");
}

// From the cab the hit is seen: the flash over the glass, an explosion in front of it, the
// obstacle thrown up and the speed figure falling to 0. From the chase view only the roof's.
TEST_F(LevelPlay, ACrashSeenFromTheCabFillsTheWindscreen) {
    for (bool cab : {true, false}) {
        SCOPED_TRACE(cab ? "cab" : "chase");
        t.reset();
        t = std::make_unique<test::GameRuntime>();
        load("crash.json");
        auto* hud = GeneralFunctions::instance.get();
        Camera* seat = hud->variousTrainCamera[0].get();
        if (!cab) hud->buttonClicked("cameraBtn");
        ASSERT_EQ(seat->enabled, cab);
        GameObject* box = scene->findAny("Obstruct");
        GameObject* flash = scene->findAny("crashFlash");
        auto* speed = GamePlayManager::instance->speedLabel.get();
        ASSERT_TRUE(box && flash && speed);
        float boxY = box->transform().position().y;
        ASSERT_TRUE(driveUntil(45, 30, [] { return GameManager::isGameOver; }));
        auto blasts = [&] {
            std::vector<Vec3> at;
            for (auto& o : scene->objects())
                if (auto* fx = o->getComponent<ParticleEffect>();
                    fx && fx->kind == "explosion" && fx->isPlaying() && o->activeInHierarchy())
                    at.push_back(o->transform().position());
            return at;
        };
        std::vector<int> shown;
        for (int i = 0; i < 36; ++i) {
            t->frames(1);
            shown.push_back(std::stoi(speed->text()));
        }
        EXPECT_EQ(blasts().size(), cab ? 2u : 1u) << "the roof's own, and in the cab one in front of the glass";
        EXPECT_EQ(flash->activeSelf(), cab);
        EXPECT_GT(shown.front(), 20) << "the figure starts from the speed of the hit";
        EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "it only falls";
        EXPECT_EQ(shown.back(), 0) << "0.6 s after the hit it reads 0";
        EXPECT_GT(box->transform().position().y, boxY + 2) << "the obstacle is thrown up over the nose";
        if (cab) {
            // In front of the driver, not on the roof behind the glass.
            const Transform& eye = seat->transform();
            Vec3 d = blasts()[1] - eye.position();
            if (dot(blasts()[0] - eye.position(), eye.forward()) > dot(d, eye.forward()))
                d = blasts()[0] - eye.position();
            EXPECT_GT(dot(d, eye.forward()), 2.0f);
            EXPECT_LT(dot(d, eye.forward()), 6.0f);
        }
        t->seconds(3);
        EXPECT_FALSE(flash->activeSelf()) << "the smoke clears over the failure panel";
        EXPECT_EQ(failText(), "Train Crash");
    }
}

// The light key shows the lamp's real state: by day both start off; at night the long beam is
// lit from the start, the key shows it on, and one press puts every lamp out.
TEST_F(LevelPlay, TheLightKeyShowsWhetherTheHeadLampIsLit) {
    for (auto time : {levels::TimeOfDay::Day, levels::TimeOfDay::Night}) {
        const bool night = time == levels::TimeOfDay::Night;
        SCOPED_TRACE(night ? "night" : "day");
        t.reset();
        t = std::make_unique<test::GameRuntime>();
        std::vector<std::string> errors;
        auto level = loadLevelFile(levelPath("crash.json"), errors);
        ASSERT_TRUE(level);
        level->look.time = time;
        LevelDef def = *level;
        scene = &t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        t->frames(2);
        auto* hud = GeneralFunctions::instance.get();
        GameObject* beam = scene->findAny("HeadLamp");
        ASSERT_EQ(beam != nullptr, night);
        auto lit = [&] { return hud->fogLight->activeSelf() || (beam && beam->activeSelf()); };
        EXPECT_EQ(lit(), night);
        EXPECT_EQ(hud->lightImg->sprite, night ? "headlight_on" : "headlight_off");
        hud->buttonClicked("lightBtn");
        EXPECT_EQ(lit(), !night);
        if (night) {
            EXPECT_FALSE(beam->activeSelf()) << "the key puts out the long beam too";
        }
        EXPECT_EQ(hud->lightImg->sprite, night ? "headlight_off" : "headlight_on");
    }
}

TEST_F(LevelPlay, StationRunThroughIsMissed) {
    load("station.json");
    ASSERT_TRUE(driveUntil(100, 20, [] { return GameManager::isGameOver; }));
    EXPECT_EQ(failText(), "Station Missed");
    EXPECT_GT(trainZ(), 340);
    EXPECT_LT(trainZ(), 400);
}

TEST_F(LevelPlay, StationStopWaitsThenSendsTheTrainOn) {
    load("station.json");
    auto* gp = GamePlayManager::instance.get();
    ASSERT_TRUE(driveUntil(30, 30, [&] { return trainZ() > 300; }));
    drive(0, 0.5);
    EXPECT_EQ(GameManager::msgDisplay, "Waiting for passengers");
    EXPECT_TRUE(gp->cameraObject[1]->enabled);  // the station view
    drive(0, 10);
    EXPECT_EQ(GameManager::msgDisplay, "You May Proceed");
    ASSERT_TRUE(driveUntil(100, 20, [&] { return trainZ() > 700; }));
    EXPECT_FALSE(GameManager::isGameOver);  // the terminus needs no stop
}

TEST_F(LevelPlay, JunctionTurnsFollowTheRouteOrRunIntoTheSiding) {
    // Turning at both junctions keeps the train on the route.
    load("junction.json");
    auto* hud = GeneralFunctions::instance.get();
    ASSERT_TRUE(driveUntil(60, 30, [&] { return hud->isFirstRight; }));
    hud->buttonClicked("RBtn");
    EXPECT_TRUE(GameManager::isFirstRightTurn);
    ASSERT_TRUE(driveUntil(60, 30, [&] { return hud->isFirstLeft; }));
    hud->buttonClicked("LBtn");
    EXPECT_TRUE(GameManager::isFirstLeftTurn);
    ASSERT_TRUE(driveUntil(60, 40, [] { return GameManager::isGameOver; }));
    EXPECT_EQ(GameManager::Lvl_XP, 1000);

    // Not turning at the first junction runs straight on into the siding's end.
    load("junction.json");
    ASSERT_TRUE(driveUntil(60, 40, [] { return GameManager::isGameOver; }));
    EXPECT_EQ(failText(), "Game Over");
    Vec3 at = scene->find("Train")->transform().position();
    EXPECT_NEAR(at.x, 0, 0.5f);  // the siding runs straight on
    EXPECT_GT(at.z, 480);
}

TEST_F(LevelPlay, AJourneyWithTwoStopsCanBeDrivenToItsEnd) {
    load("journey.json");
    GameObject* train = scene->find("Train");
    // The route progress measures to the first station in a straight line (900 m of track, on a curve).
    EXPECT_EQ(scene->find("Distance_TXT")->getComponent<Label>()->text(), "895 mtr");
    auto near = [&](const char* station) {
        return distance(train->transform().position(), scene->find(station)->transform().position()) < 25;
    };
    for (const char* station : {"Rampur", "Sitapur"}) {
        ASSERT_TRUE(driveUntil(90, 120, [&] { return near(station) || GameManager::isGameOver; })) << station;
        ASSERT_FALSE(GameManager::isGameOver) << failText();
        drive(0, 0.5);
        EXPECT_EQ(GameManager::msgDisplay, "Waiting for passengers") << station;
        drive(0, 10);
    }
    // "Complet" was passed before the last station: its stop completes the journey.
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_EQ(GameManager::Lvl_XP, 1000);
    EXPECT_EQ(failText(), "");
}

// A journey whose weather is rain shows its rain, whatever the camera: a falling-rain effect
// that plays from the start; clear and foggy ones have none. The shipped rainy journeys (2
// and 8) say so in their files.
TEST(LevelWeather, RainFallsWhereTheWeatherIsRain) {
    using levels::Weather;
    for (auto [weather, rainy] : {std::pair{Weather::Rain, true}, {Weather::Clear, false}, {Weather::Fog, false}}) {
        test::TestRuntime t;
        std::vector<std::string> errors;
        auto level = loadLevelFile(levelPath("journey.json"), errors);
        ASSERT_TRUE(level);
        LevelDef def = *level;
        def.look.weather = weather;
        Scene& s = t.scene("Level3", [def](Scene& sc) { buildLevelScene(def, sc); });
        t.frames(2);
        bool falling = false;
        for (auto& o : s.objects())
            for (ParticleEffect* p : o->getComponents<ParticleEffect>())
                falling = falling || (p->kind == "rain" && p->isPlaying() && o->activeInHierarchy());
        EXPECT_EQ(falling, rainy) << levels::nameOf(weather);
    }
    for (int n = 0; n <= 11; ++n) {
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/levels/Level" + std::to_string(n) + ".json", errors);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->look.weather == Weather::Rain, n == 1 || n == 7) << "Level" << n;
    }
}

// Every station of the shipped journeys carries its name on boards at its platform, as its own
// country names it in the player's language, and the buildings are not all alike.
TEST(LevelStations, NameBoardsAndAFewBuildings) {
    std::set<std::pair<int, int>> looks;  // building, wall colour
    int stations = 0, renamed = 0;
    for (int n = 0; n <= 23; ++n) {
        const bool india = n < 12;
        const std::string language = n % 3 == 0 ? "en" : n % 3 == 1 ? "hi" : "ur";
        test::GameRuntime t;
        t.store.setInt(SaveKeys::kTrainType, india ? 1 : 2);
        t.store.setString(SaveKeys::kLanguage, language);
        std::vector<std::string> errors;
        auto level = loadLevelFile(
            std::string(MAINLINE_SOURCE_DIR) + "/levels/Level" + std::to_string(n % 12) + ".json", errors);
        ASSERT_TRUE(level);
        LevelDef def = *level;
        Scene& s = t.scene("Journey", [def](Scene& sc) { buildLevelScene(def, sc); });
        for (auto& st : def.stations) {
            const std::string board = def.places.station(india, language, st.name);
            if (board != st.name) ++renamed;
            GameObject* obj = s.find(st.name);
            ASSERT_TRUE(obj) << st.name;
            int boards = 0;
            for (Transform* c : obj->transform().children()) {
                auto* r = c->gameObject().getComponent<MeshRenderer>();
                if (!r) continue;
                if (r->mesh == mesh::kNameBoard) {
                    EXPECT_EQ(r->material(0)->texture, board);
                    ++boards;
                }
                if (r->mesh == mesh::kStation)
                    looks.insert({static_cast<int>(r->material(0)->floatProperty),
                                  static_cast<int>(r->material(0)->color.g * 100)});
            }
            EXPECT_EQ(boards, 2) << st.name;
            ++stations;
        }
    }
    EXPECT_GT(stations, 20);
    EXPECT_GT(renamed, 10) << "Pakistan's journeys carry India's station names";
    EXPECT_GE(looks.size(), 4u) << "the stations look alike";
}

// The boat and the aircraft start once: one start marker each (a second one at the same place
// would stop them again at once).
TEST(LevelMovers, EachMoverHasOneStartMarker) {
    for (int n = 0; n <= 11; ++n) {
        test::TestRuntime t;
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/levels/Level" + std::to_string(n) + ".json", errors);
        ASSERT_TRUE(level);
        LevelDef def = *level;
        Scene& s = t.scene("Journey", [def](Scene& sc) { buildLevelScene(def, sc); });
        int boat = 0, plane = 0;
        for (auto& o : s.objects()) boat += o->name() == "BoatStart", plane += o->name() == "PlaneStart";
        EXPECT_EQ(boat, def.boat ? 1 : 0) << "journey " << n + 1;
        EXPECT_EQ(plane, def.aircraft ? 1 : 0) << "journey " << n + 1;
    }
}

// The arrow keys look out of the cab as a drag does: held right turns the view right, and
// behind the pause panel it stands still.
TEST_F(LevelPlay, HeldArrowKeysTurnTheCabView) {
    load("journey.json");
    GameObject* pivot = scene->findAny("Intiriar_CAMERA_Obj");
    ASSERT_TRUE(pivot);
    auto yaw = [&] { return pivot->transform().localRotation.eulerAngles().y; };
    const float before = yaw();
    t->runtime->input().queueKey(Key::Right, true);
    t->seconds(0.5);
    const float turned = yaw();
    EXPECT_GT(std::fabs(turned - before), 10.0f) << "half a second of the right arrow turns the view";
    GeneralFunctions::instance->buttonClicked("pauseBtn");
    t->seconds(0.5);
    EXPECT_FLOAT_EQ(yaw(), turned);
    t->runtime->input().queueKey(Key::Right, false);
    t->frames(1);
}

}  // namespace
}  // namespace ml
