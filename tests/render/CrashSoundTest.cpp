// A crash as the player hears it: the autopilot drives into an obstruction with the mix
// rendered on OpenAL Soft's loopback device on the game's clock (LoopbackJourney.h), and the
// samples are read at the frames where the explosion and the failure sting start. Skips where
// OpenAL Soft has no loopback device.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/LoopbackJourney.h"
#include "state/GameManager.h"

namespace ml {
namespace {

TEST(CrashSound, TheExplosionAndTheFailureStingAreHeardWhenTheTrainCrashes) {
    test::LoopbackJourney j("crash.json", true, true, true);
    REQUIRE_LOOPBACK(j);
    AudioSource* blast = j.source("trainBlastSound");
    AudioSource* sting = j.source("failSound");
    ASSERT_TRUE(blast && sting);
    ASSERT_TRUE(j.driveUntil(0, 60, [&] { return blast->isPlaying(); })) << "the train crashes";
    // A sound started in a frame is heard from the first sample rendered after it.
    const double x = j.now() - 1.0 / test::kFps;
    ASSERT_TRUE(j.driveUntil(0, 10, [&] { return sting->isPlaying(); })) << "the failure panel opens";
    const double s = j.now() - 1.0 / test::kFps;
    EXPECT_GT(s, x + 0.6) << "the sting comes after the blast has had its moment";
    j.drive(0, 1.4);

    // The explosion: well over the running train it silences, and still loud a second later.
    const double running = j.rms(x - 1.6, x - 0.1), burst = j.rms(x, x + 0.6);
    EXPECT_GT(running, 0.02) << "the train is heard running before the crash";
    EXPECT_GT(burst, 1.5 * running) << "burst " << burst << " over the train's " << running;
    EXPECT_GT(j.rms(x + 0.6, x + 1.0), 0.5 * running);
    // The sting: its first note (G4) sounds as the failure panel opens, over the explosion's tail.
    const double g4 = 392.0;
    const double before = j.tone(g4, x + 0.3, x + 0.55);
    double during = 0;
    for (double t = s; t <= s + 0.3; t += 0.05) during = std::max(during, j.tone(g4, t, t + 0.25));
    EXPECT_GT(during, 4 * before) << "G4 at " << during << " against " << before << " in the explosion";
    EXPECT_GT(during, 0.01);
    EXPECT_LT(test::dB(j.peak(0, j.now())), -1.0) << "the crash stays under the ceiling";
}

}  // namespace
}  // namespace ml
