// A pad's state turned into the game's keys.
#include <gtest/gtest.h>

#include "platform/Input.h"

namespace ml {
namespace {

// connected has to be set as well, since a state without it lets go of the pad's keys.
PadState padWith(PadButton b) {
    PadState p;
    p.connected = true;
    p[b] = true;
    return p;
}

TEST(GamePadInput, AKeyHeldByTheKeyboardAndThePadIsLetGoWhenBothAre) {
    Input in;
    in.queueKey(Key::Back, true);
    // Both sources are queued before one beginFrame, which is where queued input takes effect, and
    // together they give a single press.
    in.queuePad(padWith(PadButton::B));
    in.beginFrame();
    EXPECT_TRUE(in.getKeyDown(Key::Back));
    in.queueKey(Key::Back, false);  // the pad still holds it
    in.beginFrame();
    EXPECT_TRUE(in.getKey(Key::Back));
    // No release may be reported while one source still holds the key, or the game would see the
    // key let go too early.
    EXPECT_FALSE(in.getKeyUp(Key::Back));
    PadState unplugged;  // unplugging lets go of everything
    in.queuePad(unplugged);
    in.beginFrame();
    EXPECT_TRUE(in.getKeyUp(Key::Back));
}

TEST(GamePadInput, SticksAndTriggersPressPastHalfAndLetGoBelowAThird) {
    struct Step {
        float stickX, leftTrigger;
        bool right, brake;
    };
    // Rising past 0.5 presses; resting between 0.3 and 0.5 keeps the state either way.
    const Step steps[] = {{0.4f, 0.4f, false, false}, {0.6f, 0.6f, true, true},     {0.4f, 0.4f, true, true},
                          {0.2f, 0.2f, false, false}, {0.45f, 0.45f, false, false}, {-0.7f, 0, false, false}};
    // One Input serves all steps because the answer depends on the step before: 0.4 is not pressed
    // on the way up from rest, but stays pressed after 0.6.
    Input in;
    for (const Step& s : steps) {
        PadState p;
        p.connected = true;
        p.stickX = s.stickX;
        p.leftTrigger = s.leftTrigger;
        in.queuePad(p);
        in.beginFrame();
        EXPECT_EQ(in.getKey(Key::Right), s.right) << s.stickX;
        EXPECT_EQ(in.getKey(Key::Down), s.brake) << s.leftTrigger;
    }
    // The last step pushed the stick to -0.7, so the left side uses the same limit with the sign
    // turned.
    EXPECT_TRUE(in.getKey(Key::Left));
}

TEST(GamePadInput, EachButtonStandsForItsKeyAndTheRightTriggerIsTheThrottle) {
    const std::pair<PadButton, Key> bindings[] = {
        {PadButton::A, Key::Enter},        {PadButton::B, Key::Back},           {PadButton::X, Key::Horn},
        {PadButton::Y, Key::Camera},       {PadButton::LeftBumper, Key::Light}, {PadButton::Start, Key::Pause},
        {PadButton::DpadUp, Key::Up},      {PadButton::DpadDown, Key::Down},    {PadButton::DpadLeft, Key::Left},
        {PadButton::DpadRight, Key::Right}};
    for (auto [b, k] : bindings) {
        // A new Input for each pair keeps an earlier button's key from still being held.
        Input in;
        in.queuePadButton(b, true);
        in.beginFrame();
        EXPECT_TRUE(in.getKeyDown(k)) << static_cast<int>(b);
    }
    Input in;
    PadState p;
    p.connected = true;
    p.rightTrigger = 0.7f;
    in.queuePad(p);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.padThrottle(), 0.7f);
    // The right trigger gives an analog value only. Even at 0.7, where the left trigger would
    // press its key, no key goes down.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(in.getKey(static_cast<Key>(k)));
}

}  // namespace
}  // namespace ml
