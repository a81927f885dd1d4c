// Pulses of the vibration motor on the horn, the brake, a missed signal, a crash (one short
// pulse each) and a completed journey (two), while the player's haptics choice is on.
#include <functional>
#include <vector>

#include "journey/Haptics.h"
#include "journey/JourneyFixture.h"

namespace ml {
namespace {

using test::JourneyTest;

const std::vector<int> kOne = {Haptics::kPulseMs};
// Pulse and gap lengths alternate within one pattern, so a double pulse is a single call with
// three numbers.
const std::vector<int> kTwo = {Haptics::kPulseMs, Haptics::kGapMs, Haptics::kPulseMs};

// A named action on the game and the vibrate calls it must cause, one inner list for each call; an
// empty outer list means silence.
struct Moment {
    const char* name;
    std::function<void(GeneralFunctions&)> act;
    std::vector<std::vector<int>> pulses;
};

TEST_F(JourneyTest, HapticsPulseOnHornBrakeMissedSignalCrashAndCompletion) {
    // In "a second ending" the crash follows a completion and adds nothing, since the journey has
    // already ended.
    const Moment moments[] = {
        {"horn", [](GeneralFunctions& h) { h.buttonClicked("hornBtn"); }, {kOne}},
        {"brake", [](GeneralFunctions& h) { h.buttonClicked("BreakClicked"); }, {kOne}},
        {"missed signal", [](GeneralFunctions& h) { h.gameOver("Signal Missed"); }, {kOne}},
        {"crash", [](GeneralFunctions& h) { h.gameOver("Train Crash"); }, {kOne}},
        {"time over", [](GeneralFunctions& h) { h.gameOver("Time Over"); }, {}},
        {"completion", [](GeneralFunctions& h) { h.levelCompleted(); }, {kTwo}},
        {"a second ending", [](GeneralFunctions& h) { h.levelCompleted(), h.gameOver("Train Crash"); }, {kTwo}},
        {"turn key", [](GeneralFunctions& h) { h.buttonClicked("RBtn"); }, {}},
    };
    // Stored as on, so that the result does not depend on whether the test device reports a motor.
    t.store.setInt(SaveKeys::kA11yHaptics, 1);
    for (const Moment& m : moments) {
        GameManager::resetToInitialValues();
        load();
        // Cleared after the load, so that only the action's own pulses are compared.
        t.device.vibrations.clear();
        m.act(hud());
        EXPECT_EQ(t.device.vibrations, m.pulses) << m.name;
    }
    // The headless runner's log shows them.
    EXPECT_FALSE(t.eventsOf("device").empty());
    bool logged = false;
    for (const std::string& e : t.eventsOf("device"))
        logged = logged || e.find("\"call\":\"vibrate\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(JourneyTest, HapticsDefaultToTheDevicesMotorAndTheChoiceWins) {
    struct Case {
        bool motor;
        int stored;  // -1: never chosen
        bool pulses;
    };
    // The store carries over from case to case, so both cases with nothing stored must come before
    // those that write a choice. The last two set the choice against the motor: a stored 0
    // silences a device that has one, and a stored 1 pulses without one.
    for (Case c : {Case{false, -1, false}, Case{true, -1, true}, Case{true, 0, false}, Case{false, 1, true}}) {
        t.device.vibrator = c.motor;
        if (c.stored >= 0) t.store.setInt(SaveKeys::kA11yHaptics, c.stored);
        GameManager::resetToInitialValues();
        load();
        t.device.vibrations.clear();
        hud().buttonClicked("hornBtn");
        EXPECT_EQ(!t.device.vibrations.empty(), c.pulses) << "motor " << c.motor << ", stored " << c.stored;
    }
}

}  // namespace
}  // namespace ml
