#include "backends/null/HouseAds.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ml {

namespace {

enum class EventKind {
    Loaded,
    Failed,
    Impression,
    Clicked,
    Closed,
    RewardValidated,
    RewardNotValidated,
    ScreenDestroyed,
};

const char* const kOfflineError = "Network Error: the device is offline";

// What the banner strip promotes, in turn.
const char* const kPromotions[] = {
    "Journey 2 is waiting: reach the end point before the clock runs out!",
    "New in the garage: train 2, faster and with better brakes",
    "Three stars on every journey unlock the whole level map",
    "Journey 5: race the rival train to the last station",
    "Upgrade your train's speed, brake and control with XP",
    "Train 3 is the fastest on the line. Can you earn it?",
};
constexpr int kPromotionCount = static_cast<int>(sizeof(kPromotions) / sizeof(kPromotions[0]));

}  // namespace

class HouseAdUnit;

struct HouseAds::Core : std::enable_shared_from_this<HouseAds::Core> {
    Options options;
    std::vector<Request> requests;
    struct Pending {
        // Keeps the unit alive until its event is delivered or dropped, even if its owner lets go
        // of it first.
        std::shared_ptr<HouseAdUnit> unit;
        EventKind kind;
        double due;
    };
    std::vector<Pending> queue;
    std::vector<Runtime*> runtimes;  // those alive that hold this SDK, the one served last
    Ref<GameObject> pump;
    const Runtime* pumpRuntime = nullptr;
    std::vector<std::weak_ptr<HouseAdUnit>> showing;  // rewarded cards counting down
    struct Card {
        std::weak_ptr<HouseAdUnit> unit;
        Ref<GameObject> ui;
    };
    std::vector<Card> cards;  // interstitial and rewarded cards on screen
    int promotion = 0;

    Runtime& runtime() const {
        assert(!runtimes.empty() && "house ads used without a runtime");
        return *runtimes.back();
    }
    double now() const { return runtime().time().unscaledTime; }
    void post(const std::shared_ptr<HouseAdUnit>& unit, EventKind kind, double delay = 0) {
        ensurePump();
        queue.push_back({unit, kind, now() + delay});
    }
    void ensurePump();
    void tick();
    // Closes the card on top as its close key does; false when no card is on screen.
    bool closeTopCard();
};

class HouseAdUnit final : public AdUnit, public std::enable_shared_from_this<HouseAdUnit> {
public:
    // load() is accepted in Idle, Loaded, Failed and Closed; show() only in Loaded; close() only
    // in Showing. Disposed is final, as no method leads out of it.
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed, Disposed };

    HouseAdUnit(AdFormat format, std::string placementId, std::weak_ptr<HouseAds::Core> core)
        : AdUnit(format, std::move(placementId)), core_(std::move(core)) {}
    // The card goes with dispose() or with its scene; a destructor may run while the runtime is
    // torn down. A card left on screen by a unit that went away is removed by the pump.
    ~HouseAdUnit() override = default;

    int bannerHeight = AdsSdk::kStandardBannerHeight;
    AdRewardData reward;

    void load() override {
        auto core = core_.lock();
        if (!core || state_ == State::Disposed || state_ == State::Loading || state_ == State::Showing) return;
        state_ = State::Loading;
        core->requests.push_back({format(), placementId()});
        bool online = core->runtime().device().isInternetReachable();
        core->post(shared_from_this(), online ? EventKind::Loaded : EventKind::Failed, core->options.loadSeconds);
    }
    bool isLoaded() const override { return state_ == State::Loaded; }
    bool show() override {
        auto core = core_.lock();
        if (!core || state_ != State::Loaded) return false;
        state_ = State::Showing;
        switch (format()) {
            case AdFormat::Banner: buildBanner(*core); break;
            case AdFormat::Interstitial: buildCard(*core, false); break;
            case AdFormat::RewardedVideo:
                shownAt_ = core->now();
                buildCard(*core, true);
                core->showing.push_back(weak_from_this());
                break;
        }
        if (format() != AdFormat::Banner) core->cards.push_back({weak_from_this(), ui_});
        core->post(shared_from_this(), EventKind::Impression);
        return true;
    }
    void dispose() override {
        state_ = State::Disposed;
        removeUi();
    }
    bool isDisposed() const override { return state_ == State::Disposed; }

    bool canDeliver() const { return deliverable(); }
    bool onScreen() const { return state_ == State::Showing; }
    // tick() calls this just before the handler, so isLoaded() is already true inside onLoaded and
    // the handler may call show() at once. A unit disposed while loading stays disposed, since
    // only the Loading state is changed.
    void arrived(EventKind kind) {
        // Loading outcomes change the state only when they are delivered.
        if (kind == EventKind::Loaded && state_ == State::Loading) state_ = State::Loaded;
        if (kind == EventKind::Failed && state_ == State::Loading) state_ = State::Failed;
    }

    // Rewarded card: counts down, then completes by itself. False once it is over.
    bool countDown() {
        auto core = core_.lock();
        if (!core || state_ != State::Showing) return false;
        double left = core->options.rewardedSeconds - (core->now() - shownAt_);
        if (left <= 0) {
            close(false);
            return false;
        }
        if (countdown_)
            countdown_->setText("Reward in " + std::to_string(static_cast<int>(std::ceil(left))));
        return true;
    }

    // The player closes a card (early, for a rewarded one) or the video ends.
    void close(bool early) {
        auto core = core_.lock();
        if (!core || state_ != State::Showing) return;
        // Leaving Showing first makes a second close, by key, button or countdown, stop at the
        // check above, so the events are posted once.
        state_ = State::Closed;
        removeUi();
        auto self = shared_from_this();
        if (format() == AdFormat::RewardedVideo)
            core->post(self, early ? EventKind::RewardNotValidated : EventKind::RewardValidated);
        // The order of these posts is the order of delivery: the reward outcome, then Closed, then
        // ScreenDestroyed. An interstitial posts Closed alone.
        core->post(self, EventKind::Closed);
        if (format() == AdFormat::RewardedVideo) core->post(self, EventKind::ScreenDestroyed);
    }

private:
    void removeUi() {
        countdown_ = nullptr;
        // The card goes with the runtime whose scene holds it; in its teardown, with nothing to do.
        if (GameObject* root = ui_.get())
            if (Runtime* live = root->scene() ? root->scene()->runtime() : nullptr) live->destroy(*root);
        ui_.reset();
    }

    static GameObject& uiObject(HouseAds::Core& core, const std::string& name, GameObject* parent) {
        return core.runtime().persistentScene().create(name, parent);
    }

    void clickable(GameObject& o, bool closes) {
        auto& b = o.addComponent<Button>();
        // The button's handler holds the unit weakly, so a card on screen does not keep its unit
        // alive. A tap that comes after the unit has left Showing does nothing.
        std::weak_ptr<HouseAdUnit> weak = weak_from_this();
        b.onClick.push_back([weak, closes] {
            auto self = weak.lock();
            if (!self || self->state_ != State::Showing) return;
            if (closes) {
                // The close key counts as early, so on a rewarded card it leads to
                // RewardNotValidated.
                self->close(true);
            } else if (auto core = self->core_.lock()) {
                core->post(self, EventKind::Clicked);
            }
        });
    }

    void buildBanner(HouseAds::Core& core) {
        GameObject& root = uiObject(core, "HouseAd_Banner", nullptr);
        root.addComponent<Canvas>().sortOrder = core.options.sortOrder;
        auto& r = root.addComponent<RectTransform>();
        // A taller strip (larger text) is wider too, and its words grow with it.
        const float k = static_cast<float>(bannerHeight) / AdsSdk::kStandardBannerHeight;
        r.place({0.5f, 1.0f}, {0, 0}, {std::min(1280.0f, 640 * k), static_cast<float>(bannerHeight)}, {0.5f, 1.0f});
        root.addComponent<Image>("", Color{0.10f, 0.16f, 0.30f, 0.95f});
        clickable(root, false);
        GameObject& text = uiObject(core, "HouseAd_BannerText", &root);
        text.addComponent<RectTransform>().stretch(12, 4, 12, 4);
        auto& l = text.addComponent<Label>(kPromotions[core.promotion % kPromotionCount], 24 * k);
        l.color = {1, 0.92f, 0.55f, 1};
        core.promotion = (core.promotion + 1) % kPromotionCount;
        ui_ = Ref<GameObject>(root);
    }

    void buildCard(HouseAds::Core& core, bool rewarded) {
        GameObject& root = uiObject(core, rewarded ? "HouseAd_Rewarded" : "HouseAd_Interstitial", nullptr);
        root.addComponent<Canvas>().sortOrder = core.options.sortOrder + 1;
        root.addComponent<RectTransform>().stretch();
        root.addComponent<Image>("", Color{0, 0, 0, 0.8f});  // blocks touches to the game beneath

        GameObject& card = uiObject(core, "HouseAd_Card", &root);
        card.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {820, 460});
        card.addComponent<Image>("", rewarded ? Color{0.16f, 0.28f, 0.18f, 1} : Color{0.14f, 0.20f, 0.34f, 1});
        clickable(card, false);

        GameObject& title = uiObject(core, "HouseAd_Title", &card);
        title.addComponent<RectTransform>().place({0.5f, 0.0f}, {0, 70}, {700, 70});
        auto& t = title.addComponent<Label>(rewarded ? "Free XP video" : "Mainline", 48);
        t.bold = true;

        GameObject& body = uiObject(core, "HouseAd_Text", &card);
        body.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 10}, {740, 120});
        body.addComponent<Label>(rewarded ? "Close it when you like: the XP is yours either way."
                                          : kPromotions[core.promotion % kPromotionCount],
                                 28);
        if (!rewarded) core.promotion = (core.promotion + 1) % kPromotionCount;

        if (rewarded) {
            GameObject& cd = uiObject(core, "HouseAd_Countdown", &card);
            cd.addComponent<RectTransform>().place({0.5f, 1.0f}, {0, -70}, {400, 60});
            countdown_ = &cd.addComponent<Label>(
                "Reward in " + std::to_string(static_cast<int>(std::ceil(core.options.rewardedSeconds))), 32);
        }

        GameObject& close = uiObject(core, "HouseAd_Close", &card);
        close.addComponent<RectTransform>().place({1.0f, 0.0f}, {-56, 56}, {88, 88});  // a thumb's size on a small phone
        close.addComponent<Image>("", Color{0.85f, 0.85f, 0.85f, 1});
        clickable(close, true);
        GameObject& x = uiObject(core, "HouseAd_CloseText", &close);
        x.addComponent<RectTransform>().stretch();
        auto& xl = x.addComponent<Label>("X", 32);
        xl.color = {0.1f, 0.1f, 0.1f, 1};
        ui_ = Ref<GameObject>(root);
    }

    std::weak_ptr<HouseAds::Core> core_;
    State state_ = State::Idle;
    double shownAt_ = 0;
    Ref<GameObject> ui_;
    Label* countdown_ = nullptr;  // a component of ui_, valid while ui_ is
};

namespace {

// Delivers the SDK's events in the per-frame step of the persistent object "HouseAds".
class HouseAdsPump final : public Behaviour {
public:
    explicit HouseAdsPump(std::weak_ptr<HouseAds::Core> core) : core_(std::move(core)) {}
    void update() override {
        // The locked pointer keeps Core alive for the whole tick, even if a handler destroys the
        // HouseAds object.
        if (auto core = core_.lock()) core->tick();
    }

private:
    std::weak_ptr<HouseAds::Core> core_;
};

}  // namespace

void HouseAds::Core::ensurePump() {
    // A pump per runtime: tests and the headless runner may make several in turn.
    Runtime& live = runtime();
    if (pump && pumpRuntime == &live) return;
    GameObject& o = live.persistentScene().create("HouseAds");
    o.addComponent<HouseAdsPump>(weak_from_this());
    pump = Ref<GameObject>(o);
    pumpRuntime = &live;
    // The back key closes the card on top, as its close key does, and goes no further:
    // the game under the card must not pause or open its exit dialog behind it.
    std::weak_ptr<Core> weak = weak_from_this();
    live.input().setKeyTaker([weak](Key key) {
        auto core = weak.lock();
        return key == Key::Back && core && core->closeTopCard();
    });
}

bool HouseAds::Core::closeTopCard() {
    // Goes from the newest card to the oldest. A closed card stays in the list until the next
    // tick(), so onScreen() has to skip it; a second press in the same frame then reaches the card
    // beneath.
    for (auto c = cards.rbegin(); c != cards.rend(); ++c)
        if (auto u = c->unit.lock(); u && u->onScreen() && u->canDeliver()) {
            u->close(true);
            return true;
        }
    return false;
}

void HouseAds::Core::tick() {
    // A card whose unit or owner object is gone goes with it: its close key could reach
    // nobody, and the card would block the screen for good.
    std::vector<Card> kept;
    for (Card& c : cards) {
        auto u = c.unit.lock();
        if (!u) {
            if (GameObject* root = c.ui.get()) runtime().destroy(*root);
        } else if (u->onScreen() && !u->canDeliver()) {
            u->dispose();
        } else if (u->onScreen()) {
            kept.push_back(c);
        }
    }
    cards.swap(kept);

    // Rewarded cards first, so that a video that ends now reports in this frame.
    std::vector<std::shared_ptr<HouseAdUnit>> counting;
    for (auto& w : showing)
        if (auto u = w.lock()) counting.push_back(u);
    showing.clear();
    for (auto& u : counting)
        if (u->countDown()) showing.push_back(u);

    double t = now();
    std::vector<Pending> due;
    auto split = std::stable_partition(queue.begin(), queue.end(), [t](const Pending& p) { return p.due > t + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue.end()));
    queue.erase(split, queue.end());
    for (auto& p : due) {
        HouseAdUnit& u = *p.unit;  // p.unit keeps it alive while its handler runs
        if (!u.canDeliver()) continue;
        u.arrived(p.kind);
        std::function<void()> fn;
        switch (p.kind) {
            case EventKind::Loaded: fn = u.onLoaded; break;
            case EventKind::Failed:
                if (auto f = u.onFailedToLoad) f(kOfflineError);
                continue;
            case EventKind::Impression: fn = u.onImpression; break;
            case EventKind::Clicked: fn = u.onClicked; break;
            case EventKind::Closed: fn = u.onClosed; break;
            case EventKind::RewardValidated: fn = u.onRewardValidated; break;
            case EventKind::RewardNotValidated: fn = u.onRewardNotValidated; break;
            case EventKind::ScreenDestroyed: fn = u.onVideoScreenDestroyed; break;
        }
        if (fn) fn();
    }
}

HouseAds::HouseAds() : HouseAds(Options{}) {}
HouseAds::HouseAds(Options options) : core_(std::make_shared<Core>()) { core_->options = options; }

HouseAds::~HouseAds() {
    if (GameObject* p = core_->pump.get())
        if (Runtime* live = p->scene() ? p->scene()->runtime() : nullptr) live->destroy(*p);
}

void HouseAds::attach(Runtime& runtime) { core_->runtimes.push_back(&runtime); }

void HouseAds::detach(Runtime& runtime) {
    auto& all = core_->runtimes;
    all.erase(std::remove(all.begin(), all.end(), &runtime), all.end());
}

std::shared_ptr<AdUnit> HouseAds::createBanner(const std::string& placementId, int height) {
    auto u = std::make_shared<HouseAdUnit>(AdFormat::Banner, placementId, core_);
    // A height of zero or less means the standard one.
    u->bannerHeight = height > 0 ? height : kStandardBannerHeight;
    return u;
}

std::shared_ptr<AdUnit> HouseAds::createInterstitial(const std::string& placementId) {
    return std::make_shared<HouseAdUnit>(AdFormat::Interstitial, placementId, core_);
}

std::shared_ptr<AdUnit> HouseAds::createRewardedVideo(const std::string& placementId, const AdRewardData& reward) {
    auto u = std::make_shared<HouseAdUnit>(AdFormat::RewardedVideo, placementId, core_);
    u->reward = reward;
    return u;
}

const std::vector<HouseAds::Request>& HouseAds::loadRequests() const { return core_->requests; }

}  // namespace ml
