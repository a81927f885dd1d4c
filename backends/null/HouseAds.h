#pragma once
// An ads SDK that serves the game's own house ads, so that every ad flow is
// real and playable offline (and in tests):
//   - a banner strip along the bottom edge promoting a journey or a train;
//   - a full-screen interstitial card that the player closes;
//   - a rewarded "video" card that counts down and closes itself, or can be
//     closed early.
// Loading takes a while of unscaled time and fails while the device is
// offline. Cards are UI objects on canvases of the persistent scene, so the
// renderer draws them and scripts can tap them by name:
//   "HouseAd_Banner"        banner strip (a button: a tap is a click)
//   "HouseAd_BannerText"    its label
//   "HouseAd_Interstitial"  interstitial canvas
//   "HouseAd_Rewarded"      rewarded-video canvas
//   "HouseAd_Card"          the card body of either (a button: a tap is a click)
//   "HouseAd_Title", "HouseAd_Text"  labels of the card
//   "HouseAd_Countdown"     the rewarded card's remaining seconds
//   "HouseAd_Close"         the close button of either card
// Events are queued and delivered by a pump behaviour on the persistent object
// "HouseAds", in the per-frame step: on the main loop, never inside the call
// that caused them.
#include <memory>
#include <string>
#include <vector>

#include "platform/AdsSdk.h"

namespace ml {

class HouseAds final : public AdsSdk {
public:
    struct Options {
        double loadSeconds = 0.5;      // unscaled time from load() to its outcome
        double rewardedSeconds = 5.0;  // length of the rewarded "video"
        int sortOrder = 1000;          // canvases above every game canvas
    };
    HouseAds();
    explicit HouseAds(Options options);
    ~HouseAds() override;

    std::shared_ptr<AdUnit> createBanner(const std::string& placementId, int height) override;
    std::shared_ptr<AdUnit> createInterstitial(const std::string& placementId) override;
    std::shared_ptr<AdUnit> createRewardedVideo(const std::string& placementId, const AdRewardData& reward) override;

    // What was asked of the SDK, for tests and the event log.
    struct Request {
        AdFormat format;
        std::string placementId;
    };
    const std::vector<Request>& loadRequests() const;

    void attach(Runtime& runtime) override;
    void detach(Runtime& runtime) override;

    struct Core;  // shared with the units, which may outlive this object

private:
    std::shared_ptr<Core> core_;
};

}  // namespace ml
