#pragma once
// The advertising SDK: three placement kinds (banner, interstitial, rewarded
// video), each created for a placement id, registered with a scene object,
// loaded, shown and disposed. Events are delivered on the main loop only,
// never from inside the call that caused them (load() returns before
// onLoaded runs), and never after dispose().
#include <functional>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class Runtime;

enum class AdFormat { Banner, Interstitial, RewardedVideo };

// Reward data that a rewarded video carries to the ad server.
struct AdRewardData {
    std::string userId;
    std::string currency;
};

// One placement object. The game keeps it as a shared pointer and sets the
// handlers it cares about before load(); a backend keeps its own shared
// pointer while an event is being delivered, so a handler may dispose the
// very ad that called it.
class AdUnit {
public:
    AdUnit(AdFormat format, std::string placementId) : format_(format), placementId_(std::move(placementId)) {}
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdFormat format() const { return format_; }
    const std::string& placementId() const { return placementId_; }

    // Events. Unset handlers are skipped.
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onClosed;                // interstitial and rewarded video
    std::function<void()> onRewardValidated;       // rewarded video: the server accepted the view
    std::function<void()> onRewardNotValidated;    // rewarded video: refused or no answer
    std::function<void()> onVideoScreenDestroyed;  // rewarded video: its screen went away

    // Ties the ad to a scene object: once that object is gone no event is delivered.
    void registerWith(GameObject& owner) {
        owner_ = Ref<GameObject>(owner);
        registered_ = true;
    }
    GameObject* owner() const { return owner_.get(); }

    // Starts loading; the outcome arrives as onLoaded or onFailedToLoad.
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    // Shows a loaded ad (a banner along the bottom edge of the screen). False
    // when nothing is loaded or the ad was disposed; nothing is shown then.
    virtual bool show() = 0;
    // Removes the ad (a banner leaves the screen, or is never shown if still
    // loading); no event is delivered afterwards. Safe to call twice.
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;

protected:
    // For backends: whether an event may still be delivered to this ad.
    bool deliverable() const { return !isDisposed() && (!registered_ || owner_.get() != nullptr); }

private:
    AdFormat format_;
    std::string placementId_;
    Ref<GameObject> owner_;
    bool registered_ = false;
};

class AdsSdk {
public:
    // Height of the smallest standard banner, in screen units.
    static constexpr int kStandardBannerHeight = 50;

    virtual ~AdsSdk() = default;
    // A runtime that has this SDK among its services says so when it is made and when it
    // goes; the SDK delivers its events in the frames of the latest one still alive.
    virtual void attach(Runtime& runtime) { (void)runtime; }
    virtual void detach(Runtime& runtime) { (void)runtime; }
    virtual std::shared_ptr<AdUnit> createBanner(const std::string& placementId,
                                                 int height = kStandardBannerHeight) = 0;
    virtual std::shared_ptr<AdUnit> createInterstitial(const std::string& placementId) = 0;
    virtual std::shared_ptr<AdUnit> createRewardedVideo(const std::string& placementId,
                                                        const AdRewardData& reward) = 0;
};

}  // namespace ml
