// The comfort choices read from the store with their defaults.
#include <gtest/gtest.h>

#include "state/ComfortSettings.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// The settings are static calls that take no store, so the runtime has to exist before the first
// of them; the final check on its store shows that the five reads leave no entry behind.
TEST(ComfortSettings, DefaultsKeepTheGameAsItPlays) {
    test::TestRuntime t;
    EXPECT_FALSE(ComfortSettings::signalShapes());
    EXPECT_FALSE(ComfortSettings::leftHanded());
    EXPECT_EQ(ComfortSettings::textScale(), 100);
    EXPECT_FALSE(ComfortSettings::haptics());  // the headless device has no motor
    EXPECT_FALSE(ComfortSettings::reducedMotion());
    EXPECT_TRUE(t.store.entries().empty()) << "reading a default writes nothing";
}

// The device flags are set after the runtime is built and still count, so the defaults are looked
// up at the time of the call. Both flags stay true throughout, so the later false results can come
// only from the stored choices.
TEST(ComfortSettings, TheDeviceSetsTheDefaultsOfHapticsAndMotionAndAStoredChoiceWins) {
    test::TestRuntime t;
    t.device.vibrator = true;
    t.device.reducedMotion = true;
    EXPECT_TRUE(ComfortSettings::haptics());
    EXPECT_TRUE(ComfortSettings::reducedMotion());
    ComfortSettings::setHaptics(false);
    ComfortSettings::setReducedMotion(false);
    EXPECT_FALSE(ComfortSettings::haptics());
    EXPECT_FALSE(ComfortSettings::reducedMotion());
    // The fallback of -1 tells a stored 0 from a missing key: switching off has to be written
    // down, or the device default would return.
    EXPECT_EQ(t.store.getInt(SaveKeys::kA11yHaptics, -1), 0);
    EXPECT_EQ(t.store.getInt(SaveKeys::kA11yReducedMotion, -1), 0);
}

TEST(ComfortSettings, TextScaleKnowsThreeSizes) {
    test::TestRuntime t;
    struct Case {
        int stored, read, next;
    };
    // The sizes cycle 100, 125, 150 and back to 100. A stored 0, 200 or -125 is none of them and
    // reads as 100, so the size after it is 125.
    for (Case c : {Case{100, 100, 125}, Case{125, 125, 150}, Case{150, 150, 100}, Case{0, 100, 125},
                   Case{200, 100, 125}, Case{-125, 100, 125}}) {
        t.store.setInt(SaveKeys::kA11yTextScale, c.stored);
        EXPECT_EQ(ComfortSettings::textScale(), c.read) << c.stored;
        EXPECT_EQ(ComfortSettings::nextTextScale(ComfortSettings::textScale()), c.next) << c.stored;
    }
    ComfortSettings::setTextScale(175);  // not one of the sizes: stored as 100
    EXPECT_EQ(t.store.getInt(SaveKeys::kA11yTextScale), 100);
}

}  // namespace
}  // namespace ml
