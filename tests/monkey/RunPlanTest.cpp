/*
 * Checks the text form of a RunPlan and the type rules for stored keys. A plan is written with
 * text(), read back with parse() and compared, while broken texts must give no plan and an error
 * that starts with the file name and, where there is one, the line at fault. The key table is
 * separate and pairs a key and type with the expected verdict.
 */
#include <gtest/gtest.h>

#include "app/monkey/RunPlan.h"
#include "app/monkey/StoreKeyTypes.h"

namespace ml {
namespace {

TEST(RunPlan, AScriptFileCarriesTheOptionsAndTheProgressItStartsFrom) {
    // Each field gets a value of its own and the profile holds one value of each stored type, so a
    // field lost on the way through the text shows up in the comparisons below.
    RunPlan p;
    p.now = "2026-03-04T05:06:07";
    p.seed = 42;
    p.offline = true;
    p.level = 3;
    p.country = "pakistan";
    p.seconds = 12.35;
    p.autopilot = true;
    p.profile = {{"TOTAL_XP", StoredValue::ofInt(-5)},
                 {"TRAIN_2_SPEED_SLOT", StoredValue::ofFloat(2.5f)},
                 {"ACCEPT_DAY", StoredValue::ofString("Monday")}};
    p.actions = {"0.50 tap playMenuBtn", "1.25 key f11 down", "2.00 drag @1,2 @30,40"};
    std::string text = p.text({"found by the monkey"});
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test: the note comes first and the args line follows directly.
    EXPECT_EQ(text.rfind("# found by the monkey\n# args: ", 0), 0u) << text;
    std::string error;
    auto back = RunPlan::parse(text, "x.script", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->args(), p.args());
    EXPECT_TRUE(back->autopilot);
    EXPECT_TRUE(back->options("dir").autopilot);
    EXPECT_EQ(back->profile, p.profile);
    EXPECT_EQ(back->actions, p.actions);
}

TEST(RunPlan, ReadingSaysWhereTheFileIsWrong) {
    // Each row holds a text and the start of its error. Line numbers count from 1, so a bad line
    // right after the args line is reported as 2; with no args line there is no number to give.
    const std::pair<const char*, const char*> cases[] = {
        {"0.5 tap a\n", "x.script: no '# args:' line"},
        {"# args: --now 2026-01-01T00:00:00 --seed 1\n", "x.script:1: the args need"},
        {"# args: --now 2026-01-01T00:00:00 --seed 1 --seconds 3 --bogus\n", "x.script:1: unknown argument"},
        {"# args: --now 2026-01-01T00:00:00 --seed 1 --seconds 3\n# set A double 1\n", "x.script:2:"},
        {"# args: --now 2026-01-01T00:00:00 --seed 1 --seconds 3\n1 key space down\n", "x.script:2:"},
    };
    for (auto [text, start] : cases) {
        std::string error;
        EXPECT_FALSE(RunPlan::parse(text, "x.script", error)) << text;
        EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    }
}

TEST(StoreKeyTypes, EveryKeyHasItsDocumentedType) {
    using T = StoredValue::Type;
    const std::tuple<const char*, T, bool> cases[] = {
        {"TOTAL_XP", T::Int, true},
        {"TOTAL_XP", T::Float, false},
        {"TRAIN_6_SPEED_SLOT", T::Float, true},
        {"TRAIN_6_SPEED_SLOT", T::Int, false},
        {"FREECOIN_ENABLE_TIME", T::Float, true},
        {"FREECOIN_ENABLE_TIME", T::Int, true},  // the sound object's countdown writes an int
        {"EXIT_TIME", T::String, true},
        {"EXIT_TIME", T::Int, false},
        {"0_Lvl_Completed", T::Int, true},
        {"levelNo_PAK11totalStar", T::Int, true},
        {"TRAIN_7_BUY", T::Int, false},
        {"SELECTEDTRAIN", T::Int, false},
    };
    StoreKeyTypes types;
    // check() returns an empty string when the type fits and a message otherwise. The last two
    // rows expect a message even for an int, unlike the TRAIN_6 and TOTAL_XP keys above them.
    for (auto [key, type, good] : cases)
        EXPECT_EQ(types.check(key, type).empty(), good) << key << " " << types.check(key, type);
}

}  // namespace
}  // namespace ml
