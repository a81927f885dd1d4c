/*
 * Calls each click handler of the component in a one-object scene and compares the exact link or
 * shared text that reached the test device.
 */
#include <gtest/gtest.h>

#include "ads/RateUS_Share.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

struct LinksScene {
    test::TestRuntime t;
    RateUS_Share* links = nullptr;
    LinksScene() {
        // This callback fills links through the captured this, so the LinksScene must stay alive
        // and in place until it has run.
        t.scene("Home", [this](Scene& s) { links = &s.create("Links").addComponent<RateUS_Share>(); });
        t.frames(1);
    }
};

TEST(RateUS_Share, RateOpensTheAppPageAndRemembersTheClick) {
    LinksScene s;
    s.links->User_RateUS_Click();
    ASSERT_EQ(s.t.device.opened.size(), 1u);
    EXPECT_EQ(s.t.device.opened[0], RateUS_Share::appDetailsUrl() + "com.mainline.trainsim");
    // The expected link above is built with the same helper as the real one, so this literal pins
    // its path independently.
    EXPECT_NE(s.t.device.opened[0].find("/store/apps/details?id=com.mainline.trainsim"), std::string::npos);
    EXPECT_EQ(s.t.store.getInt("RATE_CLICK"), 1);
}

TEST(RateUS_Share, ShareTextNamesTheProductAndEndsWithTheIdAndLanguage) {
    LinksScene s;
    s.links->User_Share_TextURL();
    auto shared = s.t.eventsOf("device");
    std::string text;
    for (auto& e : shared)
        if (e.find("\"shareText\"") != std::string::npos) text = e;
    ASSERT_FALSE(text.empty());
    std::string expected = "Download Mainline from " + RateUS_Share::appDetailsUrl() + "com.mainline.trainsim&hl=en";
    // The closing quote is part of the match, so any text after &hl=en fails.
    EXPECT_NE(text.find("\"text\":\"" + expected + "\""), std::string::npos) << text;
    EXPECT_EQ(RateUS_Share::shareTextFor("P", "a.b"), "Download P from " + RateUS_Share::appDetailsUrl() + "a.b&hl=en");
}

TEST(RateUS_Share, MoreGamesOpensTheDeveloperPageOfTheCompany) {
    LinksScene s;
    s.links->User_MoreGame_Click();
    ASSERT_EQ(s.t.device.opened.size(), 1u);
    // The space in the company name must arrive as %20.
    EXPECT_EQ(s.t.device.opened[0], RateUS_Share::developerUrl() + "Mainline%20Games");
    EXPECT_NE(s.t.device.opened[0].find("/store/apps/developer?id="), std::string::npos);
}

}  // namespace
}  // namespace ml
