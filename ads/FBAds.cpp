/*
 * Keeps an interstitial and a rewarded video loaded ahead of time and puts them on screen on
 * request, one card at a time. A request moves the loaded unit into a "shown" slot and at once
 * loads a successor, so a placement can hold one unit on screen and another loading. The SDK
 * answers through callbacks, and the loaded, failed and banner-showing handlers compare their unit
 * with the current one, so late news of a replaced unit changes nothing. Failed loads of these two
 * placements come back through named, delayed invokes. The banner stands apart: it loads on demand
 * and shows itself once loaded.
 */
#include "ads/FBAds.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "state/ComfortSettings.h"
#include "state/SaveKeys.h"

#ifndef MAINLINE_AD_BANNER_ID
#define MAINLINE_AD_BANNER_ID ""
#endif
#ifndef MAINLINE_AD_INTERSTITIAL_ID
#define MAINLINE_AD_INTERSTITIAL_ID ""
#endif
#ifndef MAINLINE_AD_REWARDED_ID
#define MAINLINE_AD_REWARDED_ID ""
#endif
#ifndef MAINLINE_AD_TEST_MODE
#define MAINLINE_AD_TEST_MODE 0
#endif

namespace ml {

namespace {
// A unit that is replaced before it was shown is thrown away, so that a late
// "loaded" of an ad nobody refers to cannot mark the wrapper as ready.
void discardUnlessShown(std::shared_ptr<AdUnit>& unit, const std::shared_ptr<AdUnit>& shown, bool& loadedFlag) {
    // A unit that is still on screen is left alone and its flag untouched, so the code that shows
    // an ad has to clear the flag itself.
    if (unit && unit != shown) {
        unit->dispose();
        loadedFlag = false;
    }
}
}  // namespace

FBAds::FBAds()
    : istest_ad(MAINLINE_AD_TEST_MODE != 0),
      Bannerid(MAINLINE_AD_BANNER_ID),
      Interstitialid(MAINLINE_AD_INTERSTITIAL_ID),
      Rewardvideoid(MAINLINE_AD_REWARDED_ID) {}

// The first wrapper to wake becomes the instance; a later one, say from a scene loaded again,
// marks itself as a copy and is destroyed. The mark matters because start() and onDestroy() test
// it.
void FBAds::awake() {
    runtime().dontDestroyOnLoad(gameObject());
    if (instance) {
        isCopy_ = true;
        runtime().destroy(gameObject());
    } else {
        instance = this;
    }
}

// A copy must not load anything, or two wrappers would hold ads for the same placements. The
// banner is not loaded here; it waits for Show_Banner_ADS().
void FBAds::start() {
    if (isCopy_) return;
    if (!Interstitialid.empty()) LoadInterstitial();
    if (!Rewardvideoid.empty()) LoadRewardedVideo();
}

void FBAds::onDestroy() {
    if (interstitialAd) interstitialAd->dispose();
    if (!isCopy_) {
        if (adView) adView->dispose();
        if (rewardedVideoAd) rewardedVideoAd->dispose();
        if (shownInterstitial_) shownInterstitial_->dispose();
        if (shownRewarded_) shownRewarded_->dispose();
    }
    logLine("InterstitialAdTest was destroyed!");
}

// ---- interstitial ----

void FBAds::LoadInterstitial() {
    AdsSdk* sdk = runtime().ads();
    if (!sdk) return;
    discardUnlessShown(interstitialAd, shownInterstitial_, isInterstitialLoaded);
    // The name must match the one given to invoke() in the failure handler, or the old retry would
    // later fire and replace this unit.
    cancelInvoke("LoadInterstitial");  // this load replaces a pending retry
    std::string id = (istest_ad ? kInterstitialTestPrefix : std::string()) + Interstitialid;
    auto unit = sdk->createInterstitial(id);
    unit->registerWith(gameObject());
    // The handlers keep a plain pointer, used just for comparing identity. A shared_ptr captured
    // in the unit's own callbacks would make the unit keep itself alive.
    AdUnit* self = unit.get();
    unit->onLoaded = [this, self] {
        logLine("Interstitial ad loaded.");
        if (interstitialAd.get() != self) return;
        isInterstitialLoaded = true;
        interstitialRetries_ = 0;
    };
    // The count is passed before it is raised: the first failure waits 5 s, the second 30 s, later
    // ones 120 s, until a successful load sets it back to 0.
    unit->onFailedToLoad = [this, self](const std::string& error) {
        logLine("Interstitial ad failed to load with error: " + error);
        if (interstitialAd.get() == self)
            invoke("LoadInterstitial", retryDelay(interstitialRetries_++), [this] { LoadInterstitial(); });
    };
    unit->onImpression = [this] { logLine("Interstitial ad logged impression."); };
    unit->onClicked = [this] { logLine("Interstitial ad clicked."); };
    unit->onClosed = [this, self] {
        logLine("Interstitial ad did close.");
        if (shownInterstitial_.get() == self) {
            shownInterstitial_->dispose();
            shownInterstitial_.reset();
        }
        // The unit loaded behind the card goes too. Its flag is cleared here because
        // LoadInterstitial() then finds no unit to discard and would leave the flag set.
        if (interstitialAd) {
            interstitialAd->dispose();
            interstitialAd.reset();
            isInterstitialLoaded = false;
        }
        LoadInterstitial();
    };
    // The unit becomes current before load() is called; a callback arriving during that call would
    // otherwise fail the identity test and be ignored.
    interstitialAd = unit;
    unit->load();
}

bool FBAds::cardOnScreen() const {
    return shownInterstitial_ || shownRewarded_;
}

// With nothing loaded, the request just starts a fresh load and no ad follows from it; the player
// has to ask again. With an ad ready, the routine shows it after its delay. The routine's name
// here must match the one it is started under, as that is how a second request during the delay is
// noticed.
void FBAds::ShowInterstitial() {
    // One ad at a time: a request while a card shows or another waits to show is dropped.
    if (cardOnScreen() || runningRoutines("Wait_Show_Int_ADS") > 0) {
        logLine("Show Int dropped: an ad is already on screen or about to show");
        return;
    }
    if (!isInterstitialLoaded)
        LoadInterstitial();
    else
        startRoutine("Wait_Show_Int_ADS", Wait_Show_Int_ADS());
    logLine("Show Int");
}

// Runs in two parts around a 1.5 s wait, so whatever was true at the request is tested again
// afterwards: a card may have come up, or the loaded flag may have changed.
Routine FBAds::Wait_Show_Int_ADS() {
    Loading_Popup();
    co_await wait(1.5);
    runtime().device().hideProgressDialog();
    // A rewarded video the player asked for in the meantime keeps the screen; the loaded
    // interstitial waits for the next request.
    if (cardOnScreen()) co_return;
    if (isInterstitialLoaded) {
        // The unit counts as shown only if show() succeeds. The flag falls either way; then
        // LoadInterstitial() keeps a shown unit and disposes of one that failed to show.
        if (interstitialAd && interstitialAd->show()) shownInterstitial_ = interstitialAd;
        isInterstitialLoaded = false;
    }
    LoadInterstitial();
}

// The dialog closes itself after 1 s, so a caller need not close it. Wait_Show_Int_ADS() hides it
// once more at 1.5 s, just before the ad.
void FBAds::Loading_Popup() {
    runtime().device().showProgressDialog("", "ads loading...");
    invoke("HideProgressDialog", 1.0, [this] { HideProgressDialog(); });
}

void FBAds::HideProgressDialog() { runtime().device().hideProgressDialog(); }

// ---- banner ----

void FBAds::Show_Banner_ADS() {
    LoadBanner();
    logLine("Show Banner");
}

// The old banner goes first, even when there is no SDK to make a new one. Unlike the other two
// placements, a failed banner load is logged and not retried.
void FBAds::LoadBanner() {
    if (adView) {
        adView->dispose();
        adView.reset();
    }
    AdsSdk* sdk = runtime().ads();
    if (!sdk) return;
    std::string id = (istest_ad ? kBannerTestPrefix : std::string()) + Bannerid;
    // Larger text asks for a taller strip, so that the banner's words grow with the rest.
    const int height = static_cast<int>(std::lround(AdsSdk::kStandardBannerHeight * ComfortSettings::textFactor()));
    auto unit = sdk->createBanner(id, height);
    unit->registerWith(gameObject());
    AdUnit* self = unit.get();
    unit->onLoaded = [this, self] {
        logLine("Banner loaded.");
        // If HideBanner_ADS() or another LoadBanner() ran while this unit was loading, it is no
        // longer current and stays hidden.
        if (adView.get() == self) adView->show();
    };
    unit->onFailedToLoad = [this](const std::string& error) { logLine("Banner failed to load with error: " + error); };
    unit->onImpression = [this] { logLine("Banner logged impression."); };
    unit->onClicked = [this] { logLine("Banner clicked."); };
    adView = unit;
    unit->load();
}

void FBAds::HideBanner_ADS() {
    if (adView) {
        adView->dispose();
        adView.reset();
    }
    logLine("Hide Banner");
}

// ---- rewarded video ----

void FBAds::LoadRewardedVideo() {
    AdsSdk* sdk = runtime().ads();
    if (!sdk) return;
    // Called right after a video came on screen, this leaves that video alone, since it is also
    // held in shownRewarded_.
    discardUnlessShown(rewardedVideoAd, shownRewarded_, isLoaded);
    cancelInvoke("LoadRewardedVideo");  // this load replaces a pending retry
    AdRewardData data{"USER_ID", "REWARD_ID"};
    std::string id = (istest_ad ? kRewardedTestPrefix : std::string()) + Rewardvideoid;
    auto unit = sdk->createRewardedVideo(id, data);
    unit->registerWith(gameObject());
    AdUnit* self = unit.get();
    unit->onLoaded = [this, self] {
        logLine("RewardedVideo ad loaded.");
        if (rewardedVideoAd.get() != self) return;
        isLoaded = true;
        didClose = false;
        rewardedRetries_ = 0;
    };
    unit->onFailedToLoad = [this, self](const std::string& error) {
        logLine("RewardedVideo ad failed to load with error: " + error);
        if (rewardedVideoAd.get() == self)
            invoke("LoadRewardedVideo", retryDelay(rewardedRetries_++), [this] { LoadRewardedVideo(); });
    };
    unit->onImpression = [this] { logLine("RewardedVideo ad logged impression."); };
    unit->onClicked = [this] { logLine("RewardedVideo ad clicked."); };
    unit->onRewardValidated = [this] { logLine("Rewarded video ad validated by server"); };
    unit->onRewardNotValidated = [this] { logLine("Rewarded video ad not validated, or no response from server"); };
    // The order counts: the screen slot is emptied first, so cardOnScreen() no longer sees this
    // video, then the next load starts, then the XP is stored. rewardGranted runs last and so
    // finds the total already raised. Closing is what triggers the grant; the two validation
    // callbacks only log.
    unit->onClosed = [this, self] {
        logLine("Rewarded video ad did close.");
        didClose = true;
        if (shownRewarded_.get() == self) shownRewarded_.reset();
        if (rewardedVideoAd) {
            rewardedVideoAd->dispose();
            rewardedVideoAd.reset();
            isLoaded = false;
        }
        LoadRewardedVideo();
        grantReward(nextReward ? nextReward() : Reward::buyCoins);
        if (rewardGranted) rewardGranted();
    };
    unit->onVideoScreenDestroyed = [this] {
        if (!didClose) logLine("Rewarded video activity destroyed without being closed first.");
    };
    rewardedVideoAd = unit;
    unit->load();
}

// Being offline is tested first and answered with a toast. A request while another card is up
// returns false without a message.
bool FBAds::ShowRewardedVideo() {
    if (!runtime().device().isInternetReachable()) {
        runtime().device().showToast("No internet connection!");
        return false;
    }
    // One ad at a time: the card on screen keeps it.
    if (cardOnScreen()) return false;
    bool shown = false;
    if (isLoaded) {
        shown = rewardedVideoAd && rewardedVideoAd->show();
        if (shown) shownRewarded_ = rewardedVideoAd;
        // Cleared whether or not show() worked, because the unit is used up; the
        // LoadRewardedVideo() below fetches its successor.
        isLoaded = false;
    }
    // Nothing ready yet: the player is told that the video is on its way.
    if (!shown) Loading_Popup();
    LoadRewardedVideo();
    logLine("Show Reward Video");
    return shown;
}

void FBAds::logLine(const std::string& line) const { runtime().log().info(line); }

// The argument counts the failures before the present one: 0 gives 5 s, 1 gives 30 s, and from 2
// on the index is held at the last entry, 120 s. It must not be negative.
double FBAds::retryDelay(int failures) {
    constexpr double kDelays[] = {5.0, 30.0, 120.0};
    return kDelays[std::min(failures, 2)];
}

void FBAds::grantReward(Reward kind) {
    // Both kinds grant the same; the kind only names what the video was for.
    (void)kind;
    // Adds to the stored total: 1200 XP becomes 1700.
    SettingsStore& store = runtime().store();
    store.setInt(SaveKeys::kTotalXp, store.getInt(SaveKeys::kTotalXp) + kRewardedVideoXp);
}

}  // namespace ml
