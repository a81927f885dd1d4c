/*
 * Checks how text from a user becomes run options and timed input, and how bad text is refused.
 * The command-line tests go through parseRunOptions, which returns the options together with an
 * error string that is empty on success. The script tests go through ScriptPlayer::parse, which
 * yields no player and fills in the error when a line is bad. A parsed script is then played into
 * a test runtime up to a given second, and the outcome is read back from that runtime's input.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

struct BadArgs {
    std::vector<std::string> args;
    std::string mentions;  // the error must name the argument
};

TEST(CommandLine, BadArgumentsGiveOneLineNamingTheArgument) {
    // Where an argument can be refused for more than one reason, the expected text holds part of
    // the reason too. For 320x180 the width is just allowed and the height is under 200, so the
    // error must quote the lower bound 320x200, while 1280 alone must fail on its form.
    const BadArgs cases[] = {
        {{"--level"}, "--level"},
        {{"--level", "x"}, "--level"},
        {{"--level", "-1"}, "--level"},
        {{"--country", "france"}, "--country"},
        {{"--train", "7"}, "--train"},
        {{"--country", "pakistan", "--train", "3"}, "--train"},
        {{"--train", "4", "--country", "india"}, "--train"},
        {{"--now", "2026-13-01T00:00:00"}, "--now"},
        {{"--now", "2026-02-30T00:00:00"}, "--now"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--fps", "0"}, "--fps"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--bogus"}, "--bogus"},
        {{"--level", "1", "--scene", "HomeScene"}, "--scene"},
        {{"--at", "3"}, "--at"},
        {{"--bench", "0"}, "--bench"},
        {{"--bench", "60", "--headless"}, "--bench"},
        {{"--bench", "60", "--screenshot", "a.png"}, "--bench"},
        {{"--screenshot", "a.png"}, "needs --at"},
        {{"--screenshot", "a.png", "--at", "1", "--headless"}, "--headless"},
        {{"--force"}, "--screenshot"},
        {{"--profile", "a", "--profile", "b"}, "--profile is given twice"},
        {{"--replay", "a", "--replay", "b"}, "--replay is given twice"},
        {{"--photo-dir"}, "--photo-dir"},
        {{"--photo-dir", "a", "--photo-dir", "b"}, "--photo-dir is given twice"},
        {{"--script", "a", "--script", "b"}, "--script is given twice"},
        {{"--ghost"}, "--ghost"},
        {{"--ghost", "a.mlrun", "--replay", "b.mlrun"}, "--ghost"},
        {{"--ghost", "a.mlrun", "--scene", "HomeScene"}, "--ghost"},
        {{"--size", "1280"}, "must look like 1280x720"},
        {{"--size", "320x180"}, "out of range: from 320x200"},
        {{"--size", "9000x720"}, "out of range"},
    };
    for (const auto& c : cases) {
        ParseResult r = parseRunOptions(c.args);
        // The whole error is printed on failure, since the first argument alone does not tell
        // apart the cases that begin with the same one.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << " gave: " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, GoodArgumentsAreRead) {
    ParseResult r = parseRunOptions({"--headless", "--level", "3", "--country", "pakistan", "--train", "5", "--now",
                                     "2026-12-21T09:30:00", "--seed", "7", "--seconds", "12.5", "--fps", "30",
                                     "--events", "--offline"});
    // Stops here on an error, because the options below mean nothing after a refused parse and
    // seconds is dereferenced without a check.
    ASSERT_EQ(r.error, "");
    const RunOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.country, "pakistan");
    EXPECT_EQ(o.train, 5);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
    EXPECT_EQ(o.fps, 30);
    EXPECT_TRUE(o.events);
    EXPECT_TRUE(o.offline);
}

TEST(ScriptPlayer, ParsesActionsInTimeOrderAndSkipsComments) {
    std::string error;
    // The lines are out of order on purpose: times 2, 0.5, 1 and 3 must come out as slide, key,
    // tap, app. The comment line, the blank line and the trailing "# full" add no action, which
    // leaves four.
    auto p = ScriptPlayer::parse(
        "# warm-up\n2 tap pauseBtn\n0.5 slide speedUpSlider 10  # full\n\n1 key escape down\n"
        "3 app pause\n",
        "s.txt", error);
    ASSERT_TRUE(p) << error;
    ASSERT_EQ(p->actions().size(), 4u);
    EXPECT_EQ(p->actions()[0].verb, "slide");
    EXPECT_FLOAT_EQ(p->actions()[0].value, 10);
    EXPECT_EQ(p->actions()[1].verb, "key");
    EXPECT_EQ(p->actions()[2].name, "pauseBtn");
    EXPECT_EQ(p->actions()[3].name, "pause");
}

TEST(ScriptPlayer, ErrorsNameTheFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"x tap a", "s.txt:1:"},           {"1 tap", "s.txt:1:"},
        {"\n1 slide a", "s.txt:2:"},       {"1 key space down", "s.txt:1:"},
        {"1 key up sideways", "s.txt:1:"}, {"1 app sleep", "s.txt:1:"},
        {"1 jump a", "s.txt:1:"},          {"1 tap @12", "s.txt:1:"},
        {"1 drag @1,2", "s.txt:1:"},       {"1 key F11 down", "s.txt:1:"},
        {"-1 tap a", "s.txt:1:"},
    };
    for (auto [text, prefix] : cases) {
        std::string error;
        EXPECT_FALSE(ScriptPlayer::parse(text, "s.txt", error)) << text;
        // rfind with start position 0 can match only at the beginning, so this asks that the error
        // starts with the file and line, not merely that it contains them.
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << text << " gave: " << error;
    }
}

TEST(ScriptPlayer, PressesEveryKeyOfTheKeyTableByItsName) {
    const std::pair<const char*, Key> keys[] = {
        {"escape", Key::Back}, {"up", Key::Up},           {"down", Key::Down},   {"left", Key::Left},
        {"right", Key::Right}, {"h", Key::Horn},          {"l", Key::Light},     {"c", Key::Camera},
        {"p", Key::Pause},     {"f11", Key::Fullscreen},  {"enter", Key::Enter}, {"pad_a", Key::Enter},
        {"pad_b", Key::Back},  {"stick_left", Key::Left}, {"pad_lt", Key::Down},
    };
    for (auto [name, key] : keys) {
        std::string error;
        auto p = ScriptPlayer::parse(std::string("0 key ") + name + " down\n0.5 key " + name + " up\n", "s.txt", error);
        ASSERT_TRUE(p) << error;
        // A fresh runtime for each name keeps a key held by one case from showing up in the next;
        // several names share one Key, such as escape and pad_b.
        test::TestRuntime t;
        p->play(*t, 0);
        // Played keys are queued and become visible once a frame begins, so each play is followed
        // by beginFrame before the state is read.
        t->input().beginFrame();
        EXPECT_TRUE(t->input().getKeyDown(key)) << name;
        p->play(*t, 0.5);
        t->input().beginFrame();
        EXPECT_TRUE(t->input().getKeyUp(key)) << name;
        EXPECT_FALSE(t->input().getKey(key)) << name;
    }
}

TEST(ScriptPlayer, PointsAndDragsReachTheUiAsFingers) {
    std::string error;
    auto p = ScriptPlayer::parse("0 tap @100,200\n0 drag @10,20 @30,40\n0 hold @5,6\n1 release @5,6\n", "s.txt", error);
    ASSERT_TRUE(p) << error;
    test::TestRuntime t;
    std::vector<PointerEvent> seen;
    // Playing to second 1 runs what is due up to then in one go: the tap gives 2 events, the drag
    // 3, the hold 1 and the release 1, seven in all.
    p->play(*t, 1);
    seen = t->input().takePointerEvents();
    using P = PointerEvent::Phase;
    // Must stop the test on a wrong count, as the loop indexes want by the size of seen and the
    // last check reads entries 5 and 6.
    ASSERT_EQ(seen.size(), 7u);
    const std::tuple<P, float, float> want[] = {{P::Down, 100, 200}, {P::Up, 100, 200}, {P::Down, 10, 20},
                                                {P::Move, 30, 40},   {P::Up, 30, 40},   {P::Down, 5, 6},
                                                {P::Up, 5, 6}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, std::get<0>(want[i])) << i;
        EXPECT_FLOAT_EQ(seen[i].position.x, std::get<1>(want[i])) << i;
        EXPECT_FLOAT_EQ(seen[i].position.y, std::get<2>(want[i])) << i;
    }
    EXPECT_EQ(seen[5].id, seen[6].id);  // the held finger is the one let go
}

}  // namespace
}  // namespace ml
