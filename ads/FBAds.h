#pragma once
// The ad wrapper: one persistent object that owns the banner, interstitial and
// rewarded-video placements of the advertising SDK, loads them ahead of time,
// shows them on request and grants 500 XP when a rewarded video closes.
// Without an SDK (Services::ads null) every request only logs.
#include <functional>
#include <memory>
#include <string>

#include "ads/Reward.h"
#include "platform/AdsSdk.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace ml {

class FBAds : public Behaviour {
public:
    FBAds();

    // The surviving ad wrapper; empty until the first one wakes (and once it is gone).
    inline static Ref<FBAds> instance;
    // Who asks what the next rewarded video is for (the HUD handler sets this to
    // read its `reward`); unset reads buyCoins. Both kinds grant the same.
    inline static std::function<Reward()> nextReward;
    // Told after the reward of a rewarded video closed normally has been granted (the
    // completion panel's double-XP offer pays its own part here); unset: nothing.
    inline static std::function<void()> rewardGranted;

    std::shared_ptr<AdUnit> interstitialAd;
    std::shared_ptr<AdUnit> adView;
    std::shared_ptr<AdUnit> rewardedVideoAd;
    bool isInterstitialLoaded = false;
    bool isLoaded = false;
    bool didClose = false;
    bool istest_ad;              // build setting MAINLINE_AD_TEST_MODE
    std::string Bannerid;        // build setting MAINLINE_AD_BANNER_ID
    std::string Interstitialid;  // build setting MAINLINE_AD_INTERSTITIAL_ID
    std::string Rewardvideoid;   // build setting MAINLINE_AD_REWARDED_ID

    inline static const std::string kInterstitialTestPrefix = "IMG_16_9_APP_INSTALL#";
    inline static const std::string kBannerTestPrefix = "IMG_16_9_APP_INSTALL#";
    inline static const std::string kRewardedTestPrefix = "VID_HD_16_9_15S_APP_INSTALL#";

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowInterstitial();
    void Show_Banner_ADS();
    void HideBanner_ADS();
    // True when a video came on screen; otherwise the player was told why (offline
    // toast, or the "ads loading..." dialog while the next video loads).
    bool ShowRewardedVideo();
    // A rewarded video is on screen (shown and not yet closed).
    bool rewardedVideoOnScreen() const { return shownRewarded_ != nullptr; }
    void LoadInterstitial();
    void LoadBanner();
    void LoadRewardedVideo();
    Routine Wait_Show_Int_ADS();
    void Loading_Popup();
    void HideProgressDialog();

    // The reward of a rewarded video closed normally: "TOTAL_XP" += 500.
    void grantReward(Reward kind);

    // Seconds before a failed load is tried again, after `failures` failures in a row:
    // 5 s, 30 s, then every 2 minutes.
    static double retryDelay(int failures);

private:
    // An interstitial or rewarded card is on screen (shown and not yet closed).
    bool cardOnScreen() const;
    void logLine(const std::string& line) const;

    bool isCopy_ = false;          // a later copy that removes itself
    int interstitialRetries_ = 0;  // failed loads in a row
    int rewardedRetries_ = 0;
    // The ad on screen until it closes; a new load must not throw it away.
    std::shared_ptr<AdUnit> shownInterstitial_;
    std::shared_ptr<AdUnit> shownRewarded_;
};

}  // namespace ml
