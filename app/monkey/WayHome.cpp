#include "app/monkey/WayHome.h"

#include "app/monkey/Invariants.h"
#include "platform/Runtime.h"

namespace ml {

namespace {

// Ways out, the most certain first: ad cards, dialogs, then the panels' home and back buttons.
constexpr const char* kWaysOut[] = {
    "HouseAd_Close",  "DesableTutorial", "exitNoBtn",       "notEnoughOkBtn", "buyNoBtn",      "entryNoBtn",
    "rateNoBtn",      "moreGamesNoBtn",  "settingCloseBtn", "infoCloseBtn",   "dailyCloseBtn", "homeBtn",
    "upgradeBackBtn", "garageBackBtn",   "mapBackBtn",      "indiaBtn",       "pauseBtn"};
constexpr double kStepSeconds = 1.0;

}  // namespace

std::string WayHome::next(Runtime& rt, double now) {
    if (now < nextAt_) return {};
    if (appPaused_) {
        appPaused_ = false;
        nextAt_ = now + kStepSeconds;
        return "app resume";
    }
    if (backDown_) {
        backDown_ = false;
        nextAt_ = now + kStepSeconds;
        return "key escape up";
    }
    if (rt.activeScene() && rt.activeScene()->name() == "Loading") {
        nextAt_ = now + 0.5;
        return {};
    }
    if (steps_.size() >= kMaxSteps) return {};
    // The same button three times without getting anywhere: try the back key instead.
    bool stuck = steps_.size() >= 2 && steps_[steps_.size() - 1] == steps_[steps_.size() - 2];
    for (const char* name : kWaysOut) {
        GameObject* o = rt.find(name);
        if (!o || !Invariants::takesTap(rt, *o)) continue;
        std::string step = std::string("tap ") + name;
        if (stuck && steps_.back() == step) break;
        steps_.push_back(step);
        nextAt_ = now + kStepSeconds;
        return step;
    }
    steps_.push_back("key escape down");
    backDown_ = true;
    nextAt_ = now + 0.1;
    return "key escape down";
}

}  // namespace ml
