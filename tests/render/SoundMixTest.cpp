// The mix as the player hears it, rendered on the game's clock: OpenAL Soft's loopback device
// mixes each frame's samples right after the frame, so a journey of 20 s takes as long as its
// frames do, and the samples line up with the game's time exactly. Skips where OpenAL Soft has
// no loopback device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/openal/OpenAlAudio.h"
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "platform/AudioSource.h"
#include "scenes/LevelScene.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"
#include "world/levels/LevelFile.h"

namespace ml {
namespace {

constexpr int kRate = 44100;
constexpr int kFps = 60;

// A journey on the loopback device, each frame followed by its share of samples.
struct Journey {
    std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::openLoopback(kRate);
    std::unique_ptr<test::TestRuntime> t;
    Scene* scene = nullptr;
    std::vector<float> out;  // stereo, interleaved

    Journey(const std::string& file, bool sound, bool music) {
        GameManager::resetToInitialValues();
        if (!audio) return;
        t = std::make_unique<test::TestRuntime>();
        t->runtime->audio().setBackend(audio.get());
        t->store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        t->store.setInt(SaveKeys::kSoundOnOff, sound ? 0 : 1);
        t->store.setInt(SaveKeys::kMusicOnOff, music ? 0 : 1);
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/" + file, errors);
        EXPECT_TRUE(level) << (errors.empty() ? "" : errors[0]);
        if (!level) return;
        LevelDef def = *level;
        scene = &t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
    }
    ~Journey() {
        t.reset();  // the sources go before the device
        GameManager::resetToInitialValues();
    }
    bool ready() const { return scene != nullptr; }

    double now() const { return static_cast<double>(out.size()) / 2 / kRate; }
    void frame() {
        t->runtime->frame(1.0 / kFps);
        std::vector<float> s = audio->render(kRate / kFps);
        out.insert(out.end(), s.begin(), s.end());
    }
    // Holds the shared speed at `speed` (as the throttle would) until `done` or `limit` seconds.
    template <class Done>
    bool driveUntil(int speed, double limit, Done done) {
        for (int i = 0; i < static_cast<int>(limit * kFps); ++i) {
            if (done()) return true;
            if (!GameManager::isGameOver) GameManager::speed = speed;
            frame();
        }
        return done();
    }
    void drive(int speed, double seconds) {
        driveUntil(speed, seconds, [] { return false; });
    }
    float trainZ() const { return scene->find("Train")->transform().position().z; }
    AudioSource* source(const std::string& name) const {
        GameObject* o = scene->findAny(name);
        return o ? o->getComponent<AudioSource>() : nullptr;
    }

    std::size_t at(double t) const { return std::min(out.size() / 2, static_cast<std::size_t>(std::max(0.0, t) * kRate)); }
    double peak(double from, double to) const {
        float p = 0;
        for (std::size_t i = 2 * at(from); i < 2 * at(to); ++i) p = std::max(p, std::fabs(out[i]));
        return p;
    }
    double rms(double from, double to) const {
        double e = 0;
        std::size_t a = 2 * at(from), b = 2 * at(to);
        for (std::size_t i = a; i < b; ++i) e += static_cast<double>(out[i]) * out[i];
        return b > a ? std::sqrt(e / static_cast<double>(b - a)) : 0;
    }
    // Strength of one frequency over a span (Goertzel on the channels' mean).
    double tone(double hz, double from, double to) const {
        std::size_t a = at(from), b = at(to);
        double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
        for (std::size_t i = a; i < b; ++i) {
            double s0 = 0.5 * (out[2 * i] + out[2 * i + 1]) + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return b > a ? 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(b - a) : 0;
    }
};

double dB(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

#define REQUIRE_LOOPBACK(j)                                                         \
    if (!(j).audio) GTEST_SKIP() << "OpenAL Soft has no loopback device here"; \
    ASSERT_TRUE((j).ready())

// The same stretch of the station journey three times: the train alone (music off), the
// music alone (sound effects off, so the train is silent too) and everything at once, with
// the horn at the start, the brake at speed and the station's chime and announcement.
TEST(SoundMix, MusicSitsUnderTheTrainTheBrakeStandsOutAndNothingPassesMinusOneDbfs) {
    auto stretch = [](Journey& j) {
        j.drive(0, 4.3);  // the countdown, the horn and the release
        j.drive(40, 4);
    };
    // One journey at a time: the game's controllers are one of a kind.
    double running = 0, braking = 0, tune = 0, t0 = 0;
    {
        Journey train("station.json", true, false);
        REQUIRE_LOOPBACK(train);
        stretch(train);
        t0 = train.now();
        running = train.rms(t0 - 2.5, t0);
        GeneralFunctions::instance->buttonClicked("BreakClicked");
        train.drive(GameManager::speed, 0.6);
        braking = train.rms(t0, t0 + 0.6);
    }
    {
        Journey music("station.json", false, true);
        REQUIRE_LOOPBACK(music);
        stretch(music);
        tune = music.rms(t0 - 2.5, t0);
    }
    EXPECT_GT(dB(running), -30) << "the running train is heard";
    EXPECT_LT(std::fabs(dB(tune) - dB(running)), 10) << "music " << dB(tune) << " dBFS, train " << dB(running);
    EXPECT_GT(dB(braking) - dB(running), 3) << "the brake adds " << dB(braking) - dB(running) << " dB";

    Journey all("station.json", true, true);
    REQUIRE_LOOPBACK(all);
    stretch(all);
    GeneralFunctions::instance->buttonClicked("BreakClicked");
    ASSERT_TRUE(all.driveUntil(30, 30, [&] { return all.trainZ() > 300; }));
    all.drive(0, 5);
    EXPECT_EQ(GameManager::msgDisplay, "Waiting for passengers") << "the chime and the announcement were in it";
    EXPECT_LT(dB(all.peak(0, all.now())), -1.0) << "the loudest moment of the journey";
    EXPECT_GT(dB(all.peak(0, all.now())), -12.0) << "and not a quiet mix either";
}

// The guard: many loud sounds at once are turned down together to the ceiling, and the mix
// comes back up once they have ended.
TEST(SoundMix, TheMasterGuardHoldsAPileOfSoundsUnderTheCeiling) {
    Journey j("station.json", true, true);
    REQUIRE_LOOPBACK(j);
    j.drive(0, 4.3);
    j.drive(40, 1);
    for (const char* s : {"hornSound", "breakSound", "trainBlastSound", "failSound", "stationChime", "stationAnnouncement"})
        j.source(s)->play();
    const double from = j.now();
    j.drive(40, 0.5);
    EXPECT_LT(j.audio->guardGain(), 1.0f) << "turned down while they all sound";
    EXPECT_LT(dB(j.peak(from, j.now())), -1.0);
    j.drive(40, 3);
    EXPECT_FLOAT_EQ(j.audio->guardGain(), 1.0f) << "back up once they have ended";
}

TEST(SoundMix, AStationChimesOnArrivalThenAnnounces) {
    Journey j("station.json", true, false);
    REQUIRE_LOOPBACK(j);
    j.drive(0, 4.3);
    ASSERT_TRUE(j.driveUntil(30, 30, [&] { return j.trainZ() > 300; }));
    AudioSource* chime = j.source("stationChime");
    AudioSource* announcement = j.source("stationAnnouncement");
    ASSERT_TRUE(chime && announcement);
    EXPECT_FALSE(chime->isPlaying()) << "not while the train runs in";
    ASSERT_TRUE(j.driveUntil(0, 1, [&] { return chime->isPlaying(); })) << "the chime when the train stands";
    const double stop = j.now();
    EXPECT_FALSE(announcement->isPlaying());
    ASSERT_TRUE(j.driveUntil(0, 3, [&] { return announcement->isPlaying(); }));
    const double announced = j.now();
    EXPECT_GT(announced - stop, 2.0) << "after the chime's bells, not over them";
    j.drive(0, 1.6);
    // Heard: the first bell (G5) rings out over the idle train, the announcer's voice band follows.
    EXPECT_GT(j.tone(784, stop, stop + 0.4), 5 * j.tone(784, stop - 0.5, stop));
    // The standing train is silent and the music off: the chime has rung out before the voice.
    EXPECT_LT(dB(j.rms(announced - 0.1, announced)), -50);
    EXPECT_GT(dB(j.rms(announced, announced + 1.5)), -30);
}

TEST(SoundMix, ASignalIsHeardWhenItClearsAndOnlyThen) {
    Journey j("signal.json", true, false);
    REQUIRE_LOOPBACK(j);
    GameObject* green = j.scene->findAny("GreenLight_S1");
    GameObject* startGreen = j.scene->findAny("GreenLight_Start");
    ASSERT_TRUE(green && startGreen);
    GameObject* post = green->parent();
    AudioSource* sound = post->getComponentInChildren<AudioSource>();
    ASSERT_TRUE(sound && sound->gameObject().name() == "signalClearSound");
    // The start signal clears as the start lights release the train.
    ASSERT_TRUE(j.driveUntil(0, 5, [&] { return startGreen->activeSelf(); }));
    ASSERT_TRUE(j.driveUntil(40, 60, [&] { return green->activeSelf(); })) << "the computer train clears S1";
    EXPECT_FALSE(sound->isPlaying()) << "not before the lamp lights";
    j.frame();
    EXPECT_TRUE(sound->isPlaying()) << "the frame the lamp lights";
    const double cleared = j.now();
    j.drive(40, 0.4);
    // The ping (C6) over the running train.
    EXPECT_GT(j.tone(1046.5, cleared, cleared + 0.3), 5 * j.tone(1046.5, cleared - 0.6, cleared - 0.1));
    j.drive(40, 1.6);
    int plays = 0;
    for (auto& e : j.t->eventsOf("sound"))
        if (e.find("\"source\":\"signalClearSound\"") != std::string::npos && e.find("\"action\":\"play\"") != std::string::npos)
            ++plays;
    EXPECT_EQ(plays, 2) << "once for the start signal, once for S1";
}

}  // namespace
}  // namespace ml
