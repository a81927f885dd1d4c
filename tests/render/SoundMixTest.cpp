// The mix as the player hears it, rendered on OpenAL Soft's loopback device on the game's
// clock (LoopbackJourney.h). Skips where OpenAL Soft has no loopback device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "journey/GeneralFunctions.h"
#include "render/LoopbackJourney.h"
#include "state/GameManager.h"

namespace ml {
namespace {

using test::dB;
using Journey = test::LoopbackJourney;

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
    for (const char* s :
         {"hornSound", "breakSound", "trainBlastSound", "failSound", "stationChime", "stationAnnouncement"})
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
        if (e.find("\"source\":\"signalClearSound\"") != std::string::npos &&
            e.find("\"action\":\"play\"") != std::string::npos)
            ++plays;
    EXPECT_EQ(plays, 2) << "once for the start signal, once for S1";
}

}  // namespace
}  // namespace ml
