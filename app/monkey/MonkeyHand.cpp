#include "app/monkey/MonkeyHand.h"

#include <algorithm>
#include <cstdio>

#include "app/monkey/Invariants.h"
#include "app/monkey/RunPlan.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace ml {

namespace {

// The keys of docs/keys.md by their script names; the back key comes up most.
const std::vector<std::string> kKeys = {"escape", "escape",    "up",     "down",     "left",     "right",
                                        "h",      "l",         "c",      "p",        "f11",      "enter",
                                        "pad_a",  "pad_b",     "pad_up", "pad_down", "pad_left", "pad_right",
                                        "pad_x",  "pad_start", "pad_lt", "pad_rt",   "stick_up"};

bool scriptable(const std::string& name) {
    return !name.empty() && name[0] != '@' && name.find_first_of(" \t#") == std::string::npos;
}

}  // namespace

MonkeyHand::MonkeyHand(unsigned seed, double seconds, bool finisher)
    : rng_(seed), seconds_(seconds), finisher_(finisher) {
    if (finisher_) {
        activity_ = uniform(0.002, 0.012);  // an action every 4 to 25 s
        return;
    }
    // Some players fidget all the time, others mostly watch the train go.
    activity_ = chance(0.5) ? uniform(0.1, 0.25) : uniform(0.01, 0.06);
    // And some only want to drive: in a journey they keep to the cab's controls.
    driver_ = chance(0.4);
}

bool MonkeyHand::driving(Runtime& rt) const {
    if (!driver_ || !Invariants::inJourney(rt)) return false;
    for (const char* panel : {"popupBG2", "popupBG3", "popupBG4", "Tutorial_panel"})
        if (GameObject* o = rt.activeScene()->findAny(panel); o && o->activeInHierarchy()) return false;
    return true;
}

std::string MonkeyHand::point() {
    char b[32];
    std::snprintf(b, sizeof b, "@%d,%d", static_cast<int>(uniform(0, 1280)), static_cast<int>(uniform(0, 720)));
    return b;
}

std::vector<std::string> MonkeyHand::act(Runtime& rt, double now) {
    std::vector<std::string> lines;
    const std::string at = RunPlan::time(now) + " ";
    // What was promised for now first: a key let go, a finger lifted, the app back.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->first > now + 1e-9) {
            ++it;
            continue;
        }
        const std::string& what = it->second;
        if (what == "app resume") paused_ = false;
        if (what.rfind("release ", 0) == 0) std::erase(held_, what.substr(8));
        if (what.rfind("key ", 0) == 0) std::erase(keysDown_, what.substr(4, what.size() - 7));
        lines.push_back(at + it->second);
        it = pending_.erase(it);
    }
    // In the background no finger reaches the game.
    if (paused_ || now >= seconds_) return lines;
    // Now and then the player closes the app (about once in three minutes).
    if (now > 2 && chance(kGridFrames / 60.0 / 180)) {
        lines.push_back(at + "app quit");
        return lines;
    }
    if (finisher_) {
        std::string a = finisherAction(rt, now);
        if (!a.empty()) lines.push_back(at + a);
        return lines;
    }
    if (!chance(activity_)) return lines;
    std::string a = newAction(rt, now);
    if (!a.empty()) lines.push_back(at + a);
    return lines;
}

std::string MonkeyHand::newAction(Runtime& rt, double now) {
    std::vector<std::string> onTop, shown, sliders;
    const bool drive = driving(rt);
    static const std::vector<std::string> cab = {"speedUpSlider", "AccClicked", "BreakClicked", "LBtn",   "RBtn",
                                                 "hornBtn",       "lightBtn",   "CameraBtn",    "LFT_RGT"};
    for (RectTransform* r : rt.ui().drawList()) {
        GameObject& o = r->gameObject();
        if (!o.activeInHierarchy() || !scriptable(o.name())) continue;
        if (drive && std::find(cab.begin(), cab.end(), o.name()) == cab.end()) continue;
        // The exit question's "yes" ends the run as "app quit" does; the monkey quits that way.
        if (o.name() == "exitYesBtn") continue;
        if (o.getComponent<Slider>()) sliders.push_back(o.name());
        if (!o.getComponent<Button>()) continue;
        shown.push_back(o.name());
        if (Invariants::takesTap(rt, o)) onTop.push_back(o.name());
    }
    if (drive && chance(0.5) && std::find(sliders.begin(), sliders.end(), "speedUpSlider") != sliders.end()) {
        char v[16];
        std::snprintf(v, sizeof v, "%.1f", uniform(5, 10.5));
        return std::string("slide speedUpSlider ") + v;
    }
    double roll = uniform(0, 1);
    if (roll < 0.45) {  // a tap, mostly on what a finger can reach
        const auto& from = !onTop.empty() && chance(0.85) ? onTop : shown;
        return "tap " + (from.empty() ? point() : pick(from));
    }
    if (roll < 0.53 && held_.size() < 2) {  // hold something down for a while
        std::string what = !onTop.empty() && chance(0.8) ? pick(onTop) : point();
        if (std::find(held_.begin(), held_.end(), what) != held_.end()) return {};
        held_.push_back(what);
        double until = now + (chance(0.7) ? uniform(0.05, 0.6) : uniform(0.6, 4));
        later(until, "release " + what);
        return "hold " + what;
    }
    if (roll < 0.60 && !sliders.empty()) {
        char v[16];
        std::snprintf(v, sizeof v, "%.1f", uniform(-1, 11));  // anywhere, and past its ends
        return "slide " + pick(sliders) + " " + v;
    }
    if (roll < 0.66 && !drive) {
        std::string from = chance(0.5) && !shown.empty() ? pick(shown) : point();
        return "drag " + from + " " + point();
    }
    if (roll < 0.94) {  // a key: a normal press is short, the arrows are sometimes held
        const std::string& k = pick(kKeys);
        if (drive && (k == "escape" || k == "p" || k == "pad_b" || k == "pad_start")) return {};
        if (std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end()) return {};
        bool arrow = k == "up" || k == "down" || k == "left" || k == "right" || k == "pad_rt" || k == "stick_up";
        double until = now + (arrow && chance(0.5) ? uniform(0.3, 3) : uniform(0.05, 0.3));
        until = std::max(until, now + 0.05);
        keysDown_.push_back(k);
        later(until, "key " + k + " up");
        return "key " + k + " down";
    }
    // To the background and back.
    if (drive && !chance(0.1)) return {};
    paused_ = true;
    later(now + (chance(0.7) ? uniform(0.1, 2) : uniform(2, 20)), "app resume");
    return "app pause";
}

std::string MonkeyHand::finisherAction(Runtime& rt, double now) {
    // The end panel's keys, tapped the moment they take a tap.
    static const std::vector<std::string> endKeys = {"homeBtn",     "nextBtn",  "upgradeBtn",
                                                     "BT_DoubleXP", "shareBtn", "share"};
    std::vector<std::string> endShown, onTop;
    for (RectTransform* r : rt.ui().drawList()) {
        GameObject& o = r->gameObject();
        if (!o.activeInHierarchy() || !scriptable(o.name()) || !o.getComponent<Button>()) continue;
        if (o.name() == "exitYesBtn" || !Invariants::takesTap(rt, o)) continue;
        onTop.push_back(o.name());
        if (std::find(endKeys.begin(), endKeys.end(), o.name()) != endKeys.end()) endShown.push_back(o.name());
    }
    const bool journey = Invariants::inJourney(rt);
    if (!endShown.empty() && journey && chance(0.3)) return "tap " + pick(endShown);
    if (!journey) {
        // Out of a journey (the panel's keys led home): tap about now and then.
        if (!chance(0.05) || onTop.empty()) return {};
        return "tap " + pick(onTop);
    }
    // A panel over the journey (the pause, a message): mostly the way back to the cab.
    bool panel = false;
    for (const char* name : {"popupBG2", "popupBG3", "popupBG4", "Tutorial_panel"})
        if (GameObject* o = rt.activeScene()->findAny(name); o && o->activeInHierarchy()) panel = true;
    if (panel) {
        if (!chance(0.04)) return {};
        if (std::find(onTop.begin(), onTop.end(), "resumeBtn") != onTop.end() && chance(0.6)) return "tap resumeBtn";
        if (chance(0.5)) {
            later(now + 0.1, "key escape up");
            return "key escape down";
        }
        // Rarely anything else on it (its home or retry key gives the journey up).
        return onTop.empty() || !chance(0.2) ? std::string() : "tap " + pick(onTop);
    }
    if (!chance(activity_)) return {};
    double roll = uniform(0, 1);
    if (roll < 0.25) {
        static const std::vector<std::string> cab = {"hornBtn", "lightBtn", "CameraBtn", "LFT_RGT", "pauseBtn"};
        return "tap " + pick(cab);
    }
    if (roll < 0.45) {  // a nudge of the throttle, which the autopilot corrects later
        char v[16];
        std::snprintf(v, sizeof v, "%.1f", uniform(2, 10.5));
        return std::string("slide speedUpSlider ") + v;
    }
    if (roll < 0.55 && std::find(held_.begin(), held_.end(), "BreakClicked") == held_.end()) {
        // A long touch of the brake: the journey ends later, near the end of its clock.
        held_.push_back("BreakClicked");
        later(now + uniform(0.5, 8), "release BreakClicked");
        return "hold BreakClicked";
    }
    if (roll < 0.85) {  // the back key, the pause key and the cab's keys
        static const std::vector<std::string> keys = {"escape", "escape", "p", "h", "l", "c"};
        const std::string& k = pick(keys);
        if (std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end()) return {};
        keysDown_.push_back(k);
        later(now + uniform(0.05, 0.3), "key " + k + " up");
        return "key " + k + " down";
    }
    if (roll < 0.99) {
        paused_ = true;
        later(now + uniform(0.1, 5), "app resume");
        return "app pause";
    }
    return "app quit";
}

}  // namespace ml
