// What the player reads: the message files as the game reads them, and how a text of the game
// finds its message (whole, by its numbers, by its blanks, line by line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lang/PoCatalog.h"
#include "platform/lang/Translator.h"
#include "platform/ui/TextMetrics.h"

namespace ml {
namespace {

// The raw string keeps each \n as two characters, so the parser has to unescape it. The msgid with
// an empty first line is continued by the quoted lines below it, giving "two lines", a line break,
// then "joined". "Untranslated" has an empty msgstr on purpose.
const char* kPo = R"(# a comment
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Time Over"
msgstr "समय ख़त्म"

#, python-brace-format
msgid "Level {0}"
msgstr "लेवल {0}"

#, python-brace-format
msgid "{0} at {1} km: {event}"
msgstr "{0}, {1} कि.मी. पर: {event}"

#, python-brace-format
msgid "held at a red signal for {0} s"
msgstr "लाल सिग्नल पर {0} सेकंड रुके"

#, python-brace-format
msgid "Stopped {where}"
msgstr "रुके: {where}"

#, python-brace-format
msgid "Stopped {where}: precise"
msgstr "रुके: {where}: एकदम सही"

msgid "on the mark"
msgstr "निशान पर"

#, python-brace-format
msgid "Download {name} from {link}"
msgstr "{name} डाउनलोड करें: {link}"

msgid ""
"two "
"lines\n"
"joined"
msgstr "दो\nपंक्तियाँ"

msgid "Untranslated"
msgstr ""
)";

// Each test gets its own translator, with the catalogue registered under "hi" before that language
// is chosen.
class TranslatorTest : public testing::Test {
protected:
    Translator tr;
    void SetUp() override {
        std::vector<std::string> errors;
        tr.setCatalog("hi", PoCatalog::parse(kPo, &errors));
        // errors[0] is only evaluated when the check fails, and then the list is not empty.
        EXPECT_TRUE(errors.empty()) << errors[0];
        tr.setLanguage("hi");
    }
};

TEST_F(TranslatorTest, FindsTheMessageOfATextOfTheGame) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // The red signal case nests: {0} takes 01:20, {1} takes 1.5, and the text caught by {event} is
    // looked up as a message itself, with 12 as its own {0}. "Stopped on the mark: precise" also
    // fits "Stopped {where}", so the message with more fixed text has to win. Digits inside the
    // link must come through unchanged.
    const Case cases[] = {
        {"Time Over", "समय ख़त्म"},
        {"Level 12", "लेवल 12"},  // its number kept
        {"01:20 at 1.5 km: held at a red signal for 12 s", "01:20, 1.5 कि.मी. पर: लाल सिग्नल पर 12 सेकंड रुके"},
        {"Stopped on the mark: precise", "रुके: निशान पर: एकदम सही"},  // the most specific message
        {"Stopped on the mark", "रुके: निशान पर"},
        {"Download Mainline from https://x.example/a?id=1&hl=en",
         "Mainline डाउनलोड करें: https://x.example/a?id=1&hl=en"},
        {"two lines\njoined", "दो\nपंक्तियाँ"},
        {"Time Over\nLevel 3", "समय ख़त्म\nलेवल 3"},  // line by line
        {"Untranslated", "Untranslated"},          // an empty msgstr is no translation
        {"Something new", "Something new"},
    };
    for (const Case& c : cases) EXPECT_EQ(tr.display(c.text), c.shown) << c.text;
    EXPECT_TRUE(tr.knows("Level 3"));
    EXPECT_FALSE(tr.knows("Something new"));
}

TEST_F(TranslatorTest, EnglishAndUnknownLanguagesShowTheGamesOwnText) {
    // Read before the switch, since the check below needs the count to have grown.
    const int before = tr.generation();
    // No catalogue was set for "fr", so the language falls back to "en".
    tr.setLanguage("fr");
    EXPECT_EQ(tr.language(), "en");
    EXPECT_EQ(tr.display("Time Over"), "Time Over");
    EXPECT_GT(tr.generation(), before);  // what is laid out notices
    tr.setLanguage("hi");
    EXPECT_EQ(tr.display("Time Over"), "समय ख़त्म");  // nothing remembered from English
}

TEST(PoCatalog, FaultsNameTheLine) {
    std::vector<std::string> errors;
    PoCatalog::parse("msgid \"a\"\nmsgstr \"b\nmsgid \"c\"\nmsgctxt \"x\"\n", &errors);
    ASSERT_EQ(errors.size(), 3u);
    // rfind with position 0 tests for a prefix, leaving the rest of the wording free.
    EXPECT_EQ(errors[0].rfind("2: badly quoted", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("4: not a PO line", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("4: the last msgid has no msgstr", 0), 0u) << errors[2];
    std::vector<std::string> missing;
    // A file that can't be opened gives an empty catalogue and one error.
    EXPECT_TRUE(PoCatalog::load("/nonexistent/hi.po", &missing).empty());
    EXPECT_EQ(missing.size(), 1u);
}

TEST(Translator, PlaceholdersAndNumbers) {
    std::vector<std::string> n;
    // A hyphen separates two numbers, while a colon or point between digits stays inside one.
    EXPECT_EQ(Translator::withoutNumbers("0-120 at 01:30, 7.5%", &n), "{0}-{1} at {2}, {3}%");
    EXPECT_EQ(n, (std::vector<std::string>{"0", "120", "01:30", "7.5"}));
    // The result is sorted, so translations that reorder their blanks compare equal.
    EXPECT_EQ(Translator::placeholders("{1} and {event} then {0}"),
              (std::vector<std::string>{"{0}", "{1}", "{event}"}));
}

TEST(TextMetrics, LettersNotBytesAndTheDirectionOfAText) {
    // "हिन्दी": 6 code points, 3 of them marks that join the letter before.
    EXPECT_FLOAT_EQ(TextMetrics::estimate("हिन्दी", 10), 3 * 5.6f);
    // A letter is estimated at 0.56 of the font size: 5.6 at size 10, 16.8 for three.
    EXPECT_FLOAT_EQ(TextMetrics::estimate("abc", 10), 3 * 5.6f);
    EXPECT_TRUE(TextMetrics::readsFromRight("اردو"));
    EXPECT_TRUE(TextMetrics::readsFromRight("12 <b>میٹر</b>"));  // digits and tags do not decide
    // The first letter decides, not the majority: two Latin letters outweigh the four after them.
    EXPECT_FALSE(TextMetrics::readsFromRight("XP اردو"));
    EXPECT_FALSE(TextMetrics::readsFromRight("हिन्दी"));
    EXPECT_FALSE(TextMetrics::readsFromRight("120"));
}

}  // namespace
}  // namespace ml
