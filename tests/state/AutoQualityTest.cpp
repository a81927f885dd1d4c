// The game's own quality pick, fed with frame times as a phone would draw them.
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "state/AutoQuality.h"
#include "state/GraphicsSettings.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

using render::QualityLevel;
constexpr double k60 = 1.0 / 60;

// `seconds` of frames of `frame` seconds each; the last change seen.
AutoQuality::Change feed(AutoQuality& q, double frame, double seconds, bool journey) {
    AutoQuality::Change last = AutoQuality::Change::None;
    for (double t = 0; t < seconds; t += frame)
        if (auto c = q.frame(frame, journey); c != AutoQuality::Change::None) last = c;
    return last;
}

TEST(AutoQuality, PicksFromTheFirstSecondsAfterTheWarmUp) {
    struct Case {
        const char* phone;
        double frame;
        QualityLevel expected;
    } cases[] = {
        {"keeps up", k60, QualityLevel::High},
        {"a little over", 1.5 * k60, QualityLevel::Medium},
        {"far over", 3 * k60, QualityLevel::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        AutoQuality q;
        // The warm-up's slow frames (loading, shader compiles) count for nothing.
        feed(q, 0.2, AutoQuality::kWarmUpSeconds, false);
        EXPECT_EQ(feed(q, c.frame, AutoQuality::kSampleSeconds - 0.2, false), AutoQuality::Change::None);
        EXPECT_FALSE(q.picked());
        EXPECT_EQ(feed(q, c.frame, 0.3, false), AutoQuality::Change::Picked);
        EXPECT_EQ(q.level(), c.expected);
    }
}

TEST(AutoQuality, HitchesAreNotJudgedAndTheBudgetFollowsTheCap) {
    AutoQuality q(1.0 / 30);
    feed(q, k60, AutoQuality::kWarmUpSeconds, false);
    for (int i = 0; i < 20; ++i) q.frame(1.0, false);  // a tab in the background, a load
    feed(q, 1.0 / 30, AutoQuality::kSampleSeconds + 0.1, false);
    ASSERT_TRUE(q.picked());
    EXPECT_EQ(q.level(), QualityLevel::High);  // 30 frames a second is all a cap of 30 asks
}

TEST(AutoQuality, StepsDownOnceWhenAJourneyStaysSlow) {
    AutoQuality q;
    feed(q, k60, AutoQuality::kWarmUpSeconds + AutoQuality::kSampleSeconds + 0.1, false);
    ASSERT_EQ(q.level(), QualityLevel::High);
    // Slow menus, and a journey with only a few slow frames, change nothing.
    EXPECT_EQ(feed(q, 2 * k60, 2 * AutoQuality::kJourneyWindow, false), AutoQuality::Change::None);
    for (int w = 0; w < 3; ++w) {
        feed(q, k60, AutoQuality::kJourneyWindow * 0.6, true);
        feed(q, 2 * k60, AutoQuality::kJourneyWindow * 0.45, true);
    }
    EXPECT_EQ(q.level(), QualityLevel::High);
    // A journey slow all through: one step, and never another.
    EXPECT_EQ(feed(q, 2 * k60, AutoQuality::kJourneyWindow + 0.1, true), AutoQuality::Change::SteppedDown);
    EXPECT_EQ(q.level(), QualityLevel::Medium);
    EXPECT_EQ(feed(q, 3 * k60, 5 * AutoQuality::kJourneyWindow, true), AutoQuality::Change::None);
    EXPECT_EQ(q.level(), QualityLevel::Medium);
}

// The runtime draws at the player's choice whatever the frames do; without one, at the game's
// pick, and the step down is told.
TEST(GraphicsSettings, ThePlayersChoiceIsNeverOverridden) {
    test::TestRuntime t;
    t.scene("Level0", [](Scene&) {});
    GraphicsSettings chosen;
    t.store.setInt(SaveKeys::kQuality, 2);
    for (int i = 0; i < 60 * 20; ++i) chosen.frame(*t, 3 * k60);
    EXPECT_EQ(t->quality().level, QualityLevel::High);
    EXPECT_TRUE(t.device.toasts.empty());
    t.store.setInt(SaveKeys::kQuality, 7);  // out of range: the nearest level
    chosen.frame(*t, k60);
    EXPECT_EQ(t->quality().level, QualityLevel::High);

    test::TestRuntime u;
    u.scene("Level0", [](Scene&) {});
    GraphicsSettings picked;
    for (int i = 0; i < 60 * 4; ++i) picked.frame(*u, k60);
    EXPECT_EQ(u->quality().level, QualityLevel::High);
    for (int i = 0; i < 60 * 8; ++i) picked.frame(*u, 2 * k60);
    EXPECT_EQ(u->quality().level, QualityLevel::Medium);
    ASSERT_EQ(u.device.toasts.size(), 1u);
    // Chosen later: it holds from the next frame on.
    u.store.setInt(SaveKeys::kQuality, 0);
    picked.frame(*u, k60);
    EXPECT_EQ(u->quality().level, QualityLevel::Low);
}

TEST(GraphicsSettings, TheFrameCapIs30Or60) {
    test::TestRuntime t;
    EXPECT_EQ(GraphicsSettings::frameCap(), 60);
    GraphicsSettings::setFrameCap(30);
    EXPECT_EQ(GraphicsSettings::frameCap(), 30);
    t.store.setInt(SaveKeys::kFrameCap, 45);
    EXPECT_EQ(GraphicsSettings::frameCap(), 60);
}

}  // namespace
}  // namespace ml
