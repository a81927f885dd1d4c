#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/Call_FB_ADS.h"
#include "ads/FBAds.h"
#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/ui/Label.h"
#include "state/SaveKeys.h"

namespace ml {
namespace {

using test::AdsRuntime;

TEST(FBAds, LoadsInterstitialAndVideoAtStartButNoBanner) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds(true);
    EXPECT_EQ(t.loadsOf(AdFormat::Interstitial), 1);
    EXPECT_EQ(t.loadsOf(AdFormat::RewardedVideo), 1);
    EXPECT_EQ(t.loadsOf(AdFormat::Banner), 0);
    EXPECT_FALSE(ads.isInterstitialLoaded);  // loading takes a while
    t.seconds(0.6);
    EXPECT_TRUE(ads.isInterstitialLoaded);
    EXPECT_TRUE(ads.isLoaded);
    EXPECT_EQ(ads.interstitialAd->placementId(), "IMG_16_9_APP_INSTALL#inter");
    EXPECT_EQ(ads.rewardedVideoAd->placementId(), "VID_HD_16_9_15S_APP_INSTALL#video");
    EXPECT_EQ(t.logged("Interstitial ad loaded."), 1);
    EXPECT_EQ(t.logged("RewardedVideo ad loaded."), 1);
}

TEST(FBAds, EmptyPlacementIdsSkipLoadingAtStart) {
    AdsRuntime t;
    t.runtime->scenes().add("Home", [](Scene& s) {
        auto& a = s.create("FBAds").addComponent<FBAds>();
        a.Interstitialid = "";
        a.Rewardvideoid = "";
    });
    t.runtime->loadSceneNow("Home");
    t.seconds(1);
    EXPECT_TRUE(t.ads.loadRequests().empty());
}

TEST(FBAds, InterstitialWaitsBehindTheProgressDialogThenShowsAndReloadsOnClose) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    t.seconds(0.6);
    ads.ShowInterstitial();
    EXPECT_EQ(t.device.progressDialog, "ads loading...");
    EXPECT_EQ(t.logged("Show Int"), 1);
    t.seconds(1.05);
    EXPECT_EQ(t.device.progressDialog, "");  // the 1-s delayed call hid it
    EXPECT_FALSE(t.visible("HouseAd_Interstitial"));
    t.seconds(0.5);
    EXPECT_TRUE(t.visible("HouseAd_Interstitial"));
    EXPECT_FALSE(ads.isInterstitialLoaded);
    EXPECT_EQ(t.loadsOf(AdFormat::Interstitial), 2);  // the next one is requested at once
    EXPECT_EQ(t.logged("Interstitial ad logged impression."), 1);

    t.tap("HouseAd_Close");
    EXPECT_FALSE(t.visible("HouseAd_Interstitial"));
    EXPECT_EQ(t.logged("Interstitial ad did close."), 1);
    EXPECT_EQ(t.loadsOf(AdFormat::Interstitial), 3);
    t.seconds(0.6);
    EXPECT_TRUE(ads.isInterstitialLoaded);
}

TEST(FBAds, ShowWithNothingLoadedOnlyStartsALoad) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    ads.ShowInterstitial();  // the first load is still under way
    EXPECT_EQ(t.device.progressDialog, "");
    EXPECT_EQ(ads.runningRoutines("Wait_Show_Int_ADS"), 0);
    t.seconds(3);
    EXPECT_FALSE(t.visible("HouseAd_Interstitial"));
    EXPECT_TRUE(ads.isInterstitialLoaded);  // the replacing load finished
    EXPECT_EQ(t.logged("Interstitial ad loaded."), 1);  // the replaced one never reported
}

// One ad at a time: requests while one waits to show or is on screen are dropped, even once
// the next interstitial has loaded behind the card; the card on screen closes.
TEST(FBAds, OneAdAtATime) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    t.seconds(0.6);
    ads.ShowInterstitial();
    t.seconds(1.0);
    ads.ShowInterstitial();  // inside the wait
    EXPECT_EQ(ads.runningRoutines("Wait_Show_Int_ADS"), 1);
    t.seconds(1.2);  // the card shows and the next one has loaded
    ASSERT_TRUE(t.visible("HouseAd_Interstitial"));
    ASSERT_TRUE(ads.isInterstitialLoaded);
    ads.ShowInterstitial();  // over the card
    EXPECT_FALSE(ads.ShowRewardedVideo());
    t.seconds(3);
    EXPECT_EQ(t.logged("Interstitial ad logged impression."), 1);
    EXPECT_EQ(t.logged("RewardedVideo ad logged impression."), 0);
    EXPECT_EQ(t.runtime->persistentScene().findAll("HouseAd_Card").size(), 1u);
    t.tap("HouseAd_Close");
    t.frames(1);
    EXPECT_FALSE(t.visible("HouseAd_Interstitial"));
    EXPECT_TRUE(t.runtime->persistentScene().findAll("HouseAd_Card").empty());

    // A video the player asks for while an interstitial waits keeps the screen to itself.
    t.seconds(0.6);
    ads.ShowInterstitial();
    t.seconds(0.5);
    EXPECT_TRUE(ads.ShowRewardedVideo());
    t.seconds(1.2);
    EXPECT_TRUE(t.visible("HouseAd_Rewarded"));
    EXPECT_FALSE(t.visible("HouseAd_Interstitial"));
}

// Counts the back presses the game sees.
struct BackKeyProbe : Behaviour {
    int presses = 0;
    void update() override { presses += rt().input().getKeyDown(Key::Back); }
};

// The back key closes the card on top as its close key does, and the game under it never sees
// that press; with no card on screen the key is the game's again.
TEST(FBAds, TheBackKeyClosesACardAndGoesNoFurther) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    auto& probe = t.runtime->activeScene()->create("Probe").addComponent<BackKeyProbe>();
    auto back = [&t] {
        t.runtime->input().queueKey(Key::Back, true);
        t.frames(1);
        t.runtime->input().queueKey(Key::Back, false);
        t.frames(1);
    };
    struct Case {
        const char* card;
        const char* closed;
    };
    for (Case c : {Case{"HouseAd_Interstitial", "Interstitial ad did close."},
                   Case{"HouseAd_Rewarded", "Rewarded video ad did close."}}) {
        SCOPED_TRACE(c.card);
        t.seconds(0.6);
        if (std::string(c.card) == "HouseAd_Rewarded") {
            ASSERT_TRUE(ads.ShowRewardedVideo());
        } else {
            ads.ShowInterstitial();
            t.seconds(1.5);
        }
        t.frames(2);
        ASSERT_TRUE(t.visible(c.card));
        back();
        t.frames(2);
        EXPECT_FALSE(t.visible(c.card));
        EXPECT_EQ(t.logged(c.closed), 1);
        EXPECT_EQ(probe.presses, 0);
    }
    back();
    EXPECT_EQ(probe.presses, 1);
}

// A card whose ad unit goes away (its owner dropped it, or the object it was registered
// with is gone) leaves the screen with it: nothing could close it any more.
TEST(FBAds, ACardGoesWithItsOwner) {
    for (bool dropUnit : {true, false}) {
        SCOPED_TRACE(dropUnit ? "unit dropped" : "owner object destroyed");
        AdsRuntime t;
        t.homeWithAds();
        GameObject& owner = t.runtime->persistentScene().create("Owner");
        auto unit = t.ads.createInterstitial("inter");
        unit->registerWith(owner);
        unit->load();
        t.seconds(0.6);
        ASSERT_TRUE(unit->show());
        t.frames(1);
        ASSERT_TRUE(t.visible("HouseAd_Interstitial"));
        if (dropUnit)
            unit.reset();
        else
            t.runtime->destroy(owner);
        t.frames(2);
        EXPECT_FALSE(t.visible("HouseAd_Interstitial"));
        EXPECT_TRUE(t.runtime->persistentScene().findAll("HouseAd_Card").empty());
    }
}

TEST(FBAds, PausedGamePostponesThePendingInterstitial) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    t.seconds(0.6);
    ads.ShowInterstitial();
    t.runtime->time().timeScale = 0;
    t.seconds(5);
    EXPECT_FALSE(t.visible("HouseAd_Interstitial"));
    EXPECT_EQ(t.device.progressDialog, "ads loading...");
    t.runtime->time().timeScale = 1;
    t.seconds(1.6);
    EXPECT_TRUE(t.visible("HouseAd_Interstitial"));
}

TEST(FBAds, InterstitialShowsOverTheNextSceneAndLaterCopiesRemoveThemselves) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    t.seconds(0.6);
    ads.ShowInterstitial();
    t.runtime->scenes().load("Other");
    t.frames(1);
    EXPECT_EQ(t.runtime->scenes().activeName(), "Other");
    t.seconds(1.6);
    EXPECT_TRUE(t.visible("HouseAd_Interstitial"));

    t.runtime->scenes().load("Home");  // brings a second wrapper
    t.frames(2);
    EXPECT_EQ(FBAds::instance.get(), &ads);
    EXPECT_EQ(t.runtime->persistentScene().findAll("FBAds").size(), 1u);
    EXPECT_EQ(t.runtime->activeScene()->findAll("FBAds").size(), 0u);
}

TEST(FBAds, BannerShowsAlongTheBottomAndHidesAgain) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds(true);
    ads.Show_Banner_ADS();
    EXPECT_EQ(ads.adView->placementId(), "IMG_16_9_APP_INSTALL#banner");
    t.seconds(0.6);
    ASSERT_TRUE(t.visible("HouseAd_Banner"));
    EXPECT_EQ(t.logged("Banner loaded."), 1);
    Rect r = t.runtime->find("HouseAd_Banner")->getComponent<RectTransform>()->rect();
    EXPECT_FLOAT_EQ(r.y + r.h, 720);
    EXPECT_FLOAT_EQ(r.h, 50);

    ads.Show_Banner_ADS();  // a fresh banner replaces the old one
    t.frames(1);
    EXPECT_FALSE(t.visible("HouseAd_Banner"));
    t.seconds(0.6);
    EXPECT_EQ(t.runtime->persistentScene().findAll("HouseAd_Banner").size(), 1u);

    ads.HideBanner_ADS();
    t.frames(1);
    EXPECT_FALSE(t.visible("HouseAd_Banner"));
    EXPECT_FALSE(ads.adView);
    EXPECT_EQ(t.logged("Hide Banner"), 1);
}

// With larger text the banner's words grow: a taller strip, a larger font.
TEST(FBAds, TheBannerGrowsWithTheTextSize) {
    float font[2] = {0, 0}, height[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        AdsRuntime t;
        t.store.setInt(SaveKeys::kA11yTextScale, i == 0 ? 100 : 150);
        FBAds& ads = t.homeWithAds(true);
        ads.Show_Banner_ADS();
        t.seconds(0.6);
        ASSERT_TRUE(t.visible("HouseAd_Banner"));
        height[i] = t.runtime->find("HouseAd_Banner")->getComponent<RectTransform>()->rect().h;
        font[i] = t.runtime->find("HouseAd_BannerText")->getComponent<Label>()->fontSize;
    }
    EXPECT_FLOAT_EQ(height[1], height[0] * 1.5f);
    EXPECT_FLOAT_EQ(font[1], font[0] * 1.5f);
}

TEST(FBAds, BannerHiddenBeforeItLoadsIsNeverShown) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    ads.Show_Banner_ADS();
    ads.HideBanner_ADS();
    t.seconds(2);
    EXPECT_FALSE(t.visible("HouseAd_Banner"));
    EXPECT_EQ(t.logged("Banner loaded."), 0);
}

TEST(FBAds, RewardedVideoOfflineShowsOnlyTheToast) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    t.seconds(0.6);
    t.device.online = false;
    int before = t.loadsOf(AdFormat::RewardedVideo);
    ads.ShowRewardedVideo();
    ASSERT_EQ(t.device.toasts.size(), 1u);
    EXPECT_EQ(t.device.toasts[0], "No internet connection!");
    EXPECT_EQ(t.loadsOf(AdFormat::RewardedVideo), before);
    EXPECT_TRUE(ads.isLoaded);  // the loaded video is kept for later
    t.seconds(1);
    EXPECT_FALSE(t.visible("HouseAd_Rewarded"));
    EXPECT_EQ(t.logged("Show Reward Video"), 0);
}

// Failed loads are tried again after 5 s, 30 s, then every 2 minutes, until one loads.
TEST(FBAds, FailedLoadsAreRetriedWithBackOff) {
    AdsRuntime t;
    t.device.online = false;
    FBAds& ads = t.homeWithAds();
    t.seconds(2);
    EXPECT_FALSE(ads.isInterstitialLoaded);
    EXPECT_EQ(t.logged("Interstitial ad failed to load with error: Network Error: the device is offline"), 1);
    // Seconds from the start, and the loads of each kind asked for by then.
    const struct {
        double at;
        int loads;
    } steps[] = {{5.3, 1}, {5.7, 2}, {35.8, 2}, {36.3, 3}, {156.3, 3}, {156.8, 4}, {276.8, 4}, {277.3, 5}};
    double now = 2;
    for (const auto& s : steps) {
        t.seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(t.loadsOf(AdFormat::Interstitial), s.loads) << "at " << s.at;
        EXPECT_EQ(t.loadsOf(AdFormat::RewardedVideo), s.loads) << "at " << s.at;
    }
    t.device.online = true;
    t.seconds(121);
    EXPECT_TRUE(ads.isInterstitialLoaded);
    EXPECT_TRUE(ads.isLoaded);
    t.seconds(300);
    EXPECT_EQ(t.loadsOf(AdFormat::Interstitial), 6) << "no retries once loaded";
}

// Online but nothing loaded yet: the player is told the video is on its way, nothing shows.
TEST(FBAds, RewardedVideoNotYetLoadedShowsTheLoadingDialog) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    EXPECT_FALSE(ads.ShowRewardedVideo());
    EXPECT_EQ(t.device.progressDialog, "ads loading...");
    t.seconds(1.1);
    EXPECT_EQ(t.device.progressDialog, "");
    EXPECT_FALSE(t.visible("HouseAd_Rewarded"));
    EXPECT_TRUE(ads.ShowRewardedVideo());
}

// Watching to the end and closing early both grant 500 XP once.
TEST(FBAds, RewardedVideoGrants500XpOnEveryClose) {
    struct Case {
        const char* name;
        double watch;  // seconds before the close button is tapped (< 0: never)
        const char* validation;
    };
    const Case cases[] = {
        {"early close", 1.0, "Rewarded video ad not validated, or no response from server"},
        {"watched to the end", -1, "Rewarded video ad validated by server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRuntime t;
        t.store.setInt("TOTAL_XP", 1200);
        FBAds& ads = t.homeWithAds();
        t.seconds(0.6);
        ads.ShowRewardedVideo();
        EXPECT_FALSE(ads.isLoaded);
        EXPECT_EQ(t.loadsOf(AdFormat::RewardedVideo), 2);  // the next one at once
        t.frames(1);
        ASSERT_TRUE(t.visible("HouseAd_Rewarded"));
        if (c.watch >= 0) {
            t.seconds(c.watch);
            t.tap("HouseAd_Close");
        } else {
            t.seconds(5.1);
        }
        EXPECT_FALSE(t.visible("HouseAd_Rewarded"));
        EXPECT_EQ(t.store.getInt("TOTAL_XP"), 1700);
        EXPECT_EQ(t.logged(c.validation), 1);
        EXPECT_EQ(t.logged("Rewarded video ad did close."), 1);
        EXPECT_EQ(t.logged("Rewarded video activity destroyed without being closed first."), 0);
        EXPECT_TRUE(ads.didClose);
        t.seconds(6);
        EXPECT_EQ(t.store.getInt("TOTAL_XP"), 1700);
        EXPECT_TRUE(ads.isLoaded);  // the next video is ready
    }
}

TEST(FBAds, RewardedCardCountsDown) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    t.seconds(0.6);
    ads.ShowRewardedVideo();
    t.seconds(2.5);
    GameObject* cd = t.runtime->find("HouseAd_Countdown");
    ASSERT_TRUE(cd);
    EXPECT_EQ(cd->getComponent<Label>()->text(), "Reward in 3");
}

TEST(FBAds, RewardedVideoKeepsRunningWhileTheGameIsPaused) {
    AdsRuntime t;
    FBAds& ads = t.homeWithAds();
    t.seconds(0.6);
    t.runtime->time().timeScale = 0;
    ads.ShowRewardedVideo();
    t.seconds(5.2);
    EXPECT_FALSE(t.visible("HouseAd_Rewarded"));
    EXPECT_EQ(t.store.getInt("TOTAL_XP"), 500);
}

TEST(FBAds, ButtonOperationsForwardOrDoNothingWithoutAWrapper) {
    AdsRuntime t;
    t.runtime->scenes().add("Bare", [](Scene& s) { s.create("Buttons").addComponent<Call_FB_ADS>(); });
    t.runtime->loadSceneNow("Bare");
    t.frames(1);
    auto* calls = t.runtime->find("Buttons")->getComponent<Call_FB_ADS>();
    ASSERT_FALSE(FBAds::instance);
    calls->BT_Show_Banner_ADS();
    calls->BT_HideBanner_ADS();
    calls->BT_Show_Int_ADS();
    calls->BT_Show_Reward_ADS();
    t.seconds(2);
    EXPECT_TRUE(t.ads.loadRequests().empty());
    EXPECT_TRUE(t.logLines.empty());

    FBAds& ads = t.homeWithAds();
    Call_FB_ADS buttons;
    buttons.BT_Show_Banner_ADS();
    EXPECT_TRUE(ads.adView);
    buttons.BT_HideBanner_ADS();
    EXPECT_FALSE(ads.adView);
}

TEST(FBAds, WithoutAnSdkRequestsOnlyLog) {
    // The wrapper on a runtime with no ads SDK.
    MemoryStore store;
    FixedClock clock{0};
    SeededRandom random{1};
    HeadlessDevice device;
    auto bare = std::make_unique<Runtime>(Services{&store, &clock, &device, &random, nullptr, nullptr});
    bare->scenes().add("Home", [](Scene& s) { s.create("FBAds").addComponent<FBAds>(); });
    bare->loadSceneNow("Home");
    bare->frame(1.0 / 60);
    ASSERT_TRUE(FBAds::instance);
    FBAds::instance->ShowInterstitial();
    FBAds::instance->Show_Banner_ADS();
    FBAds::instance->ShowRewardedVideo();
    for (int i = 0; i < 200; ++i) bare->frame(1.0 / 60);
    EXPECT_FALSE(FBAds::instance->adView);
    EXPECT_EQ(store.getInt("TOTAL_XP"), 0);
    bare.reset();
}

}  // namespace
}  // namespace ml
