/*
 * Watches a running game for broken rules: event lines and scene changes feed its state, and a
 * check after each frame returns the first broken rule it finds. What onEvent finds is parked in
 * pending_ and handed out by the next afterFrame, ahead of that frame's own checks. sceneActivated
 * has to run for each new scene, because the journey count and the panel list belong to one scene.
 * The highest progress values last as long as the object and start from the saved profile.
 */
#include "app/monkey/Invariants.h"

#include <nlohmann/json.hpp>

#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

constexpr const char* kPausePanel = "popupBG4";
constexpr double kNoWayOutSeconds = 5;  // longer than any fade or hand-over between screens

// Integers that may only grow: 4 entries for unlocked and completed levels, 6 for trains and 2 x
// 12 for stars, 34 in all.
std::vector<std::string> progressKeys() {
    namespace K = SaveKeys;
    std::vector<std::string> keys{K::kUnlockedLevel, K::kUnlockedLevelPak, K::lvlCompleted(1), K::lvlCompleted(2)};
    for (int n = 1; n <= 6; ++n) keys.push_back(K::trainBuy(n));
    for (int i = 0; i < 12; ++i)
        for (bool india : {true, false}) keys.push_back(K::levelStars(india, i));
    return keys;
}

}  // namespace

// A key that the profile lacks, or holds as something other than an int, starts from 0.
Invariants::Invariants(Runtime& rt, const std::vector<std::pair<std::string, StoredValue>>& startProfile) : rt_(rt) {
    for (const std::string& k : progressKeys()) highest_[k] = 0;
    for (auto& [key, v] : startProfile)
        if (auto it = highest_.find(key); it != highest_.end() && v.type == StoredValue::Type::Int) it->second = v.i;
}

bool Invariants::inJourney(Runtime& rt) {
    return rt.activeScene() && rt.activeScene()->findAny("speedUpSlider");
}

bool Invariants::takesTap(Runtime& rt, GameObject& widget) {
    auto* r = widget.getComponent<RectTransform>();
    if (!r || !widget.activeInHierarchy()) return false;
    // Climbing through the parents lets a hit on a nested label count for its button. A hit on
    // something that covers the button never climbs to it, so the tap counts as blocked.
    for (GameObject* hit = rt.ui().hitTest(r->rect().center()); hit; hit = hit->parent())
        if (hit == &widget) return true;
    return false;
}

// An ad card over the menu means not at home, and so does anything that covers the centre of the
// play button.
bool Invariants::atHome() const {
    Scene* s = rt_.activeScene();
    if (!s || s->name() != "HomeScene" || !adCards().empty()) return false;
    GameObject* home = s->findAny("home");
    GameObject* play = s->findAny("playMenuBtn");
    return home && play && home->activeInHierarchy() && takesTap(rt_, *play);
}

std::vector<std::string> Invariants::adCards() const {
    std::vector<std::string> cards;
    // Ad cards are looked up in the persistent scene, not the active one. Destroyed cards that are
    // still listed are skipped.
    for (auto& o : rt_.persistentScene().objects())
        if ((o->name() == "HouseAd_Interstitial" || o->name() == "HouseAd_Rewarded") && !o->isDestroyed() &&
            o->activeInHierarchy())
            cards.push_back(o->name());
    return cards;
}

void Invariants::onEvent(const std::string& line) {
    // A plain text search first, so that JSON is parsed only for the three kinds of event that
    // matter here. It relies on the log writing these pairs without spaces.
    bool store = line.find("\"event\":\"store\"") != std::string::npos;
    bool completed = line.find("\"event\":\"completed\"") != std::string::npos;
    bool failed = line.find("\"event\":\"gameOver\"") != std::string::npos;
    if (!store && !completed && !failed) return;
    // With exceptions turned off, a malformed line comes back as discarded and is ignored.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) return;
    if (store) {
        std::string key = j.value("key", "");
        std::string type = j.value("type", "");
        // Any type other than int or float, a missing one included, is checked as a string.
        auto t = type == "int"     ? StoredValue::Type::Int
                 : type == "float" ? StoredValue::Type::Float
                                   : StoredValue::Type::String;
        std::string wrong = types_.check(key, t);
        // The first finding is kept until afterFrame collects it; later ones do not replace it.
        if (!wrong.empty() && !pending_) pending_ = BrokenRule{"key-type", "\"" + key + "\": " + wrong};
        return;
    }
    ++journeyEnds_;
    endings_.push_back(completed ? std::string("completed") : "failed (" + j.value("text", std::string()) + ")");
    // Example: "completed" followed by a gameOver brings the count to 2, and the detail reads "one
    // journey ended 2 times: completed, then failed (...)".
    if (journeyEnds_ > 1 && !pending_) {
        std::string seen;
        for (auto& e : endings_) seen += (seen.empty() ? "" : ", then ") + e;
        pending_ = BrokenRule{"journey-ends", "one journey ended " + std::to_string(journeyEnds_) + " times: " + seen};
    }
}

void Invariants::sceneActivated(Scene& scene) {
    journeyEnds_ = 0;
    endings_.clear();
    pauseShown_ = false;
    panels_.clear();
    // Panels and dialogs: pictures that hold other widgets and are not widgets themselves.
    for (auto& o : scene.objects()) {
        if (!o->getComponent<Image>() || o->transform().children().empty()) continue;
        if (o->getComponent<Button>() || o->getComponent<Slider>()) continue;
        panels_.emplace_back(*o);
    }
    // panels_, panelShown_ and panelToggles_ share one index, so they are rebuilt together.
    // Starting from the present state keeps a panel that is already open from counting as a
    // change.
    panelShown_.clear();
    for (auto& p : panels_) panelShown_.push_back(p->activeSelf());
    panelToggles_.assign(panels_.size(), 0);
}

std::optional<BrokenRule> Invariants::afterFrame(double now) {
    ++frames_;
    // The exchange empties pending_, so a finding is reported once; the other checks wait for the
    // next frame.
    if (pending_) return std::exchange(pending_, std::nullopt);
    if (auto cards = adCards(); cards.size() > 1) {
        std::string names;
        for (auto& c : cards) names += (names.empty() ? "" : " and ") + c;
        return BrokenRule{"ad-cards", std::to_string(cards.size()) + " ad cards on screen at once: " + names};
    }

    // While the pause panel shows, the journey stands still.
    GameObject* pause = inJourney(rt_) ? rt_.activeScene()->findAny(kPausePanel) : nullptr;
    bool shown = pause && pause->activeInHierarchy();
    // The clock is compared only if the panel also showed after the previous frame. The frame that
    // opens it may still have moved game time, so that one just records the value.
    if (shown && pauseShown_ && rt_.time().time != pausedGameTime_)
        return BrokenRule{"pause-time", "game time ran on behind the pause panel (time scale " +
                                            std::to_string(rt_.time().timeScale) + ")"};
    pauseShown_ = shown;
    pausedGameTime_ = rt_.time().time;

    if (auto b = checkProgress()) return b;
    if (auto b = checkBackKey()) return b;
    if (auto b = checkWayOut(now)) return b;
    return std::nullopt;
}

std::optional<BrokenRule> Invariants::checkProgress() {
    int xp = rt_.store().getInt(SaveKeys::kTotalXp);
    if (xp < 0) return BrokenRule{"xp", "\"TOTAL_XP\" is " + std::to_string(xp)};
    for (auto& [key, high] : highest_) {
        const StoredValue* v = rt_.store().find(key);
        // A missing or non-int value is compared as whatever getInt makes of it.
        int now = v && v->type == StoredValue::Type::Int ? v->i : rt_.store().getInt(key);
        if (now < high)
            return BrokenRule{"progress-lowered",
                              "\"" + key + "\" went down from " + std::to_string(high) + " to " + std::to_string(now)};
        // The bar rises with the value: after 3 and then 5, a 4 breaks the rule although it is
        // above the start.
        high = now;
    }
    return std::nullopt;
}

std::optional<BrokenRule> Invariants::checkBackKey() {
    // One press of the back key takes one step: no panel may open and close again
    // (or close and open again) while the key is held down.
    bool held = rt_.input().getKey(Key::Back);
    // A new press (also one let go and pressed again within a frame) starts counting afresh.
    if (held && (!backHeld_ || rt_.input().getKeyDown(Key::Back)))
        std::fill(panelToggles_.begin(), panelToggles_.end(), 0);
    backHeld_ = held;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        bool shownNow = panels_[i] && panels_[i]->activeSelf();
        if (shownNow == panelShown_[i]) continue;
        // Stored whether or not the key is held, so a change made before a press is not counted
        // against that press.
        panelShown_[i] = shownNow;
        // Opening a panel during a press makes 1, closing it during the same press makes 2 and
        // breaks the rule.
        if (held && ++panelToggles_[i] >= 2)
            return BrokenRule{"back-once", "one press of the back key showed and hid \"" + panels_[i]->name() + "\" " +
                                               std::to_string(panelToggles_[i]) + " times"};
    }
    return std::nullopt;
}

std::optional<BrokenRule> Invariants::checkWayOut(double now) {
    // Walking the whole draw list is done on every sixth frame only.
    if (frames_ % 6 != 0) return std::nullopt;
    Scene* s = rt_.activeScene();
    if (!s || s->name() == "Loading") {
        // -1 means that no wait is being timed; a loading screen needs no control, so the wait
        // starts over after it.
        noWayOutSince_ = -1;
        return std::nullopt;
    }
    for (RectTransform* r : rt_.ui().drawList()) {
        GameObject& o = r->gameObject();
        auto* b = o.getComponent<Button>();
        // One reachable, interactable button is enough; a slider alone does not count as a way
        // out.
        if (b && b->interactable && takesTap(rt_, o)) {
            noWayOutSince_ = -1;
            return std::nullopt;
        }
    }
    // The wait starts at the first scan that finds nothing. If that is at 12 s, the first scan at
    // or after 17 s reports it, and so do later scans until a button takes a tap.
    if (noWayOutSince_ < 0) noWayOutSince_ = now;
    if (now - noWayOutSince_ >= kNoWayOutSeconds)
        return BrokenRule{"no-way-out", "no control on screen has taken a tap for " +
                                            std::to_string(static_cast<int>(now - noWayOutSince_)) + " s"};
    return std::nullopt;
}

}  // namespace ml
