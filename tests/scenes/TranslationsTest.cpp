// The game speaks English, Hindi and Urdu. Every text a player can meet has its message in each
// message file (po/hi.po, po/ur.po), with the same numbers and blanks as the English; the files
// read without a fault and hold the messages of po/mainline.pot, no more and no fewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/RateUS_Share.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "scenes/LevelScenes.h"
#include "platform/GameObject.h"
#include "platform/lang/PoCatalog.h"
#include "platform/lang/Translator.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "state/Language.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

const std::string kPo = std::string(MAINLINE_SOURCE_DIR) + "/po/";

// Texts that read the same in every language: the language names on their keys, the game's
// name, and texts without a word in them (numbers, signs).
bool sameEverywhere(const std::string& text) {
    static const std::set<std::string> kept = {"English", "Hindi", "Urdu", "MAINLINE", "XP", "km/h"};
    if (kept.count(text) || text == Language::nativeName("hi") || text == Language::nativeName("ur")) return true;
    const std::string words = Translator::withoutNumbers(stripRichText(text));
    int letters = 0;
    for (char c : words) letters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 1 : 0;
    return letters < 2;
}

void collect(GameObject& o, std::set<std::string>& out) {
    // The station board's second line is the English name, on purpose.
    const bool english = o.name().rfind("stationBoardLatin", 0) == 0;
    if (auto* l = o.getComponent<Label>(); l && !english && !l->text().empty()) out.insert(l->text());
    for (Transform* c : o.transform().children()) collect(c->gameObject(), out);
}
void collect(Scene& s, std::set<std::string>& out) {
    for (GameObject* r : s.roots()) collect(*r, out);
}

// Every text the scenes put on their labels, built for a player of `language`: the country
// choice, the home scene's panels, the loading screen and each journey's HUD and dialogs. (Names
// from the level files come in the language itself; `levels check` checks those.)
std::set<std::string> sceneTexts(const std::string& language) {
    std::set<std::string> out;
    {
        test::TestRuntime t;
        t.store.setString(SaveKeys::kLanguage, language);
        registerGameScenes(t->scenes());
        t->loadSceneNow("HomeScene");
        t.frames(2);
        collect(*t->activeScene(), out);
        t.store.setInt(SaveKeys::kTrainType, 1);
        t->loadSceneNow("HomeScene");
        t.frames(2);
        collect(*t->activeScene(), out);
        t->loadSceneNow("Loading");
        t.frames(2);
        collect(*t->activeScene(), out);
    }
    for (int n = 0; n <= 11; ++n) {
        test::GameRuntime t;
        std::vector<std::string> errors;
        auto level =
            loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/levels/Level" + std::to_string(n) + ".json", errors);
        if (!level) continue;
        t.store.setInt(SaveKeys::kTrainType, n % 2 ? 1 : 2);  // both countries' names
        t.store.setString(SaveKeys::kLanguage, language);
        LevelDef def = *level;
        Scene& s = t.scene("Level" + std::to_string(n), [def](Scene& sc) { buildLevelScene(def, sc); });
        t.frames(2);
        collect(s, out);
    }
    return out;
}

// Texts the game puts together while it is played: endings, messages, verdicts, debrief lines,
// toasts and notices (one of each form).
const std::vector<std::string> kPlayedTexts = {
    "Time Over",
    "Train Crash",
    "Signal Missed",
    "Game Over",
    "Station Missed",
    "You are on 2<size=25>nd</size> rank",
    "You are on 1<size=25>st</size> rank",
    "Signal Ahead",
    "Left Turn Ahead",
    "Right Turn Ahead",
    "You May Proceed",
    "No internet connection!",
    "Nothing was recorded on this journey.",
    "Upgrade your train & complete this level",
    // The game's own ad cards (backends/null/HouseAds.cpp).
    "Journey 2 is waiting: reach the end point before the clock runs out!",
    "New in the garage: train 2, faster and with better brakes",
    "Three stars on every journey unlock the whole level map",
    "Journey 5: race the rival train to the last station",
    "Upgrade your train's speed, brake and control with XP",
    "Train 3 is the fastest on the line. Can you earn it?",
    "Free XP video",
    "Close it when you like: the XP is yours either way.",
    "Reward in 5",
    "Graphics lowered to keep the journey smooth",
};

class Translations : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Language, Translations, testing::Values("hi", "ur"));

TEST_P(Translations, MessageFileReadsCleanAndMatchesTheTemplate) {
    std::vector<std::string> errors;
    PoCatalog pot = PoCatalog::load(kPo + "mainline.pot", &errors);
    PoCatalog po = PoCatalog::load(kPo + GetParam() + ".po", &errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    std::set<std::string> want, have;
    for (const auto& e : pot.entries())
        if (!e.msgid.empty()) want.insert(e.msgid);
    ASSERT_GT(want.size(), 50u);
    for (const auto& e : po.entries()) {
        if (e.msgid.empty()) continue;
        have.insert(e.msgid);
        const std::string where = std::string(GetParam()) + ".po:" + std::to_string(e.line) + " \"" + e.msgid + "\"";
        if (e.msgstr.empty()) ADD_FAILURE() << where << " is not translated";
        for (const std::string& f : e.flags)
            if (f == "fuzzy") ADD_FAILURE() << where << " is marked fuzzy: check it and drop the mark";
        EXPECT_EQ(Translator::placeholders(e.msgstr), Translator::placeholders(e.msgid))
            << where << ": the translation must keep the same {blanks}";
        if (!want.count(e.msgid)) ADD_FAILURE() << where << " is not in mainline.pot";
    }
    for (const std::string& id : want)
        if (!have.count(id)) ADD_FAILURE() << GetParam() << ".po has no message \"" << id << "\"";
}

TEST_P(Translations, EveryTextAPlayerMeetsIsTranslated) {
    Translator& tr = Translator::current();
    std::set<std::string> texts = sceneTexts(GetParam());
    texts.insert(kPlayedTexts.begin(), kPlayedTexts.end());
    tr.setLanguage(GetParam());
    const bool dump = std::getenv("MAINLINE_DUMP_TEXTS") != nullptr;
    std::set<std::string> missing;
    for (const std::string& t : texts)
        if (!sameEverywhere(t) && !tr.knows(t)) missing.insert(t);
    tr.setLanguage("en");
    for (const std::string& t : missing) {
        if (dump) {
            std::string line = Translator::withoutNumbers(t);
            for (std::size_t i = line.find('\n'); i != std::string::npos; i = line.find('\n', i))
                line.replace(i, 1, "\\n");
            std::cout << "MISSING\t" << line << "\n";
        }
        ADD_FAILURE() << GetParam() << ": no message for \"" << t << "\"";
    }
}

// The share text goes out in the player's language, its address as it is; the debrief's lines
// and the stop verdicts, put together while playing, read whole.
TEST_P(Translations, TextsPutTogetherReadWhole) {
    Translator& tr = Translator::current();
    tr.setLanguage(GetParam());
    const std::string share = RateUS_Share::shareTextFor("Mainline", "com.mainline.trainsim");
    const std::string shown = tr.display(share);
    const std::string address = RateUS_Share::appDetailsUrl() + "com.mainline.trainsim&hl=en";
    EXPECT_NE(shown, share);
    EXPECT_NE(shown.find(address), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Download"), std::string::npos) << shown;
    for (const char* text :
         {"01:20 at 1.5 km: took the second left turn", "02:05 at 3.0 km: over the 80 limit 3 times until 02:20, -21",
          "Time Over at 02:10, 0.4 km short of the end", "Stopped 1.2 m short: -7 accuracy",
          "DIFFICULTY: EXPERT - best here: 2 stars"}) {
        const std::string t = tr.display(text);
        int latin = 0;
        for (char c : t) latin += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        EXPECT_EQ(latin, 0) << text << " -> " << t;
    }
    tr.setLanguage("en");
}

// The web page says its few words before the game runs, from a table of its own: the same as
// the message files.
TEST_P(Translations, ThePageSaysWhatTheMessageFileSays) {
    std::ifstream in(std::string(MAINLINE_SOURCE_DIR) + "/web/index.html");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string page = ss.str();
    const std::string open = "<script id=\"pageWords\" type=\"application/json\">";
    const std::size_t from = page.find(open);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = page.find("</script>", from);
    auto words = nlohmann::json::parse(page.substr(from + open.size(), to - from - open.size()));
    PoCatalog po = PoCatalog::load(kPo + GetParam() + ".po");
    ASSERT_TRUE(words.contains(GetParam()));
    EXPECT_GE(words[GetParam()].size(), 4u);
    for (auto it = words[GetParam()].begin(); it != words[GetParam()].end(); ++it) {
        const std::string* want = po.find(it.key());
        ASSERT_TRUE(want) << "\"" << it.key() << "\" is not in " << GetParam() << ".po";
        EXPECT_EQ(it.value().get<std::string>(), *want) << it.key();
        EXPECT_NE(page.find("say('" + it.key() + "')"), std::string::npos)
            << "the page never says \"" << it.key() << "\"";
    }
}

}  // namespace
}  // namespace ml
