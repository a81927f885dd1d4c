#include "scenes/StopDistanceHud.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <cmath>
#include <cstdio>

#include "scenes/LevelHud.h"
#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "journey/StopJudge.h"
#include "platform/Runtime.h"
#include "trackside/StationStopPoint.h"

namespace ml {

namespace {
// A platform this far off the train's line (a siding beside it) is not the one ahead.
constexpr float kBesideTheLine = 8;
}  // namespace

std::string StopDistanceHud::approachText(float metres) {
    float left = std::fabs(metres);
    if (left < 0.05f) return "ON THE MARK";
    char buf[48];
    if (left < 10)
        std::snprintf(buf, sizeof buf, "%s %.1f m", metres <= 0 ? "STOP MARK" : "PAST", static_cast<double>(left));
    else
        std::snprintf(buf, sizeof buf, "%s %.0f m", metres <= 0 ? "STOP MARK" : "PAST", static_cast<double>(left));
    return buf;
}

void StopDistanceHud::start() {
    points_.clear();
    for (auto& o : runtime().activeScene()->objects())
        if (auto* p = o->getComponent<StationStopPoint>(); p && p->stopMark) points_.emplace_back(p);
    train_ = runtime().find("Train");
    verdictsSeen_ = StopJudge::stops();
    show("", false);
}

void StopDistanceHud::show(const std::string& text, bool warn) {
    if (card) card->setActive(!text.empty());
    if (label && !text.empty()) {
        label->setText(text);
        label->color = warn ? style::kGold : style::kWhite;
    }
}

void StopDistanceHud::update() {
    double now = runtime().time().time;
    if (StopJudge::stops() != verdictsSeen_) {
        verdictsSeen_ = StopJudge::stops();
        verdictAt_ = StopJudge::hasVerdict() ? now : -1;
    }
    if (verdictAt_ >= 0 && now - verdictAt_ < kVerdictFor) {
        show(StopJudge::last().text, StopJudge::last().accuracyChange < 0);
        return;
    }
    if (!train_) {
        show("", false);
        return;
    }
    // The nearest mark of a platform not yet stopped at, within reach ahead (or just passed).
    const Vec3 front = StationStopPoint::frontOf(*train_);
    const StationStopPoint* best = nullptr;
    float bestAlong = 0, bestDistance = kShownFrom;
    for (auto& p : points_) {
        if (!p || p->hasStopped() || !p->stopMark) continue;
        Vec3 d = front - p->stopMark->transform().position();
        d.y = 0;
        float distance = length(d);
        if (distance > bestDistance) continue;
        auto along = p->markDistance(*train_);
        // Near the mark, on the line through it: beside it means another track.
        if (distance < 30 && std::sqrt(std::max(0.0f, distance * distance - *along * *along)) > kBesideTheLine)
            continue;
        // Well past the mark the platform is behind the train.
        if (*along > 30) continue;
        best = p.get(), bestDistance = distance, bestAlong = *along <= 0 ? -distance : *along;
    }
    if (!best) {
        show("", false);
        return;
    }
    show(approachText(bestAlong), bestAlong > 0);
}

void addStopDistanceHud(Scene& s, GameObject& canvas) {
    using namespace style;
    GameObject& card = buildUi(
        s, canvas,
        style::card("stopDistance", hudStopDistancePlace(), {label("stopDistanceLbl", fill(12, 2, 12, 2), "", 28)}));
    card.setActive(false);
    auto& hud = s.create("StopDistanceHud").addComponent<StopDistanceHud>();
    hud.card = &card;
    if (GameObject* l = s.findAny("stopDistanceLbl")) hud.label = l->getComponent<Label>();
}

}  // namespace ml
