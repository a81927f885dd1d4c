// The language the game speaks: the player's choice, else the device's, else English; nothing
// is stored until the player chooses.
#include <gtest/gtest.h>

#include "platform/lang/Translator.h"
#include "state/Language.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

TEST(Language, TheDevicesLanguageTags) {
    struct Case {
        std::vector<std::string> tags;
        const char* language;
    };
    const Case cases[] = {
        {{"ur-PK", "en-GB"}, "ur"},
        {{"hi_IN.UTF-8"}, "hi"},
        {{"fr-FR", "hi"}, "hi"},
        {{"en_US.UTF-8"}, "en"},
        {{"C.UTF-8"}, ""},
        {{"HI-in"}, "hi"},
        {{}, ""},
        {{"urdu"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Language::fromDevice(c.tags), c.language) << testing::PrintToString(c.tags);
}

TEST(Language, ChosenElseDeviceElseEnglishAndNothingWrittenUntilChosen) {
    test::TestRuntime t;
    EXPECT_EQ(Language::current(), "en");
    t.device.languages = {"ur-PK"};
    EXPECT_EQ(Language::current(), "ur");
    Language::apply();
    EXPECT_EQ(Translator::current().language(), "ur");
    EXPECT_TRUE(Translator::current().rightToLeft());
    EXPECT_FALSE(t.store.has(SaveKeys::kLanguage));  // the device's choice is not written down
    Language::choose("hi");
    EXPECT_EQ(t.store.getString(SaveKeys::kLanguage), "hi");
    EXPECT_EQ(Translator::current().language(), "hi");
    Language::choose("xx");  // not a language of the game: nothing changes
    EXPECT_EQ(t.store.getString(SaveKeys::kLanguage), "hi");
    t.store.setString(SaveKeys::kLanguage, "klingon");  // a stored value the game does not know
    EXPECT_EQ(Language::current(), "ur");
    EXPECT_EQ(Language::next("en"), "hi");
    EXPECT_EQ(Language::next("hi"), "ur");
    EXPECT_EQ(Language::next("ur"), "en");
    // An English screen names the languages in Latin letters (no other script's font to fetch).
    EXPECT_EQ(Language::keyName("ur", "en"), "Urdu");
    EXPECT_EQ(Language::keyName("ur", "hi"), "اردو");
    EXPECT_EQ(Language::keyName("hi", "hi"), "हिन्दी");
    t.device.languages = {};
    t.store.setString(SaveKeys::kLanguage, "en");
    Language::apply();
    EXPECT_EQ(Translator::current().language(), "en");
}

}  // namespace
}  // namespace ml
