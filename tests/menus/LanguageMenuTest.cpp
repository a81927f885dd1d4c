// The settings panel's language key changes the language at once, on the open screen: the texts
// read in it, Urdu mirrors the menu, and English brings everything back where it was. The first
// visit's country choice offers the three languages.
#include <gtest/gtest.h>

#include "scenes/HomeScene.h"
#include "platform/GameObject.h"
#include "platform/lang/Translator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"

namespace ml {
namespace {

struct LanguageMenu : ::testing::Test {
    test::GameRuntime t;
    void TearDown() override { Translator::current().setLanguage("en"); }
    void open() {
        registerHomeScene(t->scenes());
        t->loadSceneNow("HomeScene");
        t.frames(2);
    }
    void press(const std::string& name) {
        GameObject* o = t->findAny(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        o->getComponent<Button>()->click();
        t.frames(2);
    }
    Label& label(const std::string& name) { return *t->findAny(name)->getComponent<Label>(); }
    Rect rect(const std::string& name) { return t->findAny(name)->getComponent<RectTransform>()->rect(); }
};

TEST_F(LanguageMenu, TheSettingsKeyChangesItAtOnceAndUrduMirrorsTheMenu) {
    t.store.setInt(SaveKeys::kTrainType, 1);
    open();
    press("settingBtn");
    t.seconds(0.5);
    const Rect box = rect("settingBox"), comfortBefore = rect("comfortBtn");
    EXPECT_EQ(label("languageBtn_Text").shownText(), "English");
    EXPECT_FALSE(t.store.has(SaveKeys::kLanguage));  // nothing written until the player chooses

    press("languageBtn");
    EXPECT_EQ(t.store.getString(SaveKeys::kLanguage), "hi");
    EXPECT_EQ(label("settingTitle").text(), "SETTINGS");  // the game keeps its own text
    EXPECT_EQ(label("settingTitle").shownText(), "सेटिंग्स");
    EXPECT_EQ(label("languageBtn_Text").shownText(), "हिन्दी");

    press("languageBtn");
    EXPECT_EQ(t.store.getString(SaveKeys::kLanguage), "ur");
    EXPECT_EQ(label("settingTitle").shownText(), "ترتیبات");
    // The COMFORT key, bottom left in English, is bottom right in Urdu.
    const Rect mirrored = rect("comfortBtn");
    EXPECT_NEAR(mirrored.x + mirrored.w - box.x, box.w - (comfortBefore.x - box.x), 0.5f);
    EXPECT_NEAR(mirrored.y, comfortBefore.y, 0.5f);

    press("languageBtn");
    EXPECT_EQ(label("settingTitle").shownText(), "SETTINGS");
    EXPECT_NEAR(rect("comfortBtn").x, comfortBefore.x, 0.5f);  // back where it was
}

TEST_F(LanguageMenu, TheFirstVisitOffersTheLanguagesInLatinLettersWhileEnglish) {
    open();  // a fresh profile: the country choice
    EXPECT_EQ(label("langHiBtn_Text").shownText(), "Hindi");
    EXPECT_EQ(label("langUrBtn_Text").shownText(), "Urdu");
    press("langUrBtn");
    EXPECT_EQ(t.store.getString(SaveKeys::kLanguage), "ur");
    EXPECT_EQ(label("trainSelectTitle").shownText(), "اپنا ملک چنیں");
    EXPECT_EQ(label("langUrBtn_Text").shownText(), "اردو");
    EXPECT_TRUE(t->findAny("trainSelect")->activeInHierarchy()) << "still choosing the country";
}

}  // namespace
}  // namespace ml
