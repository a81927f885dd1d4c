/*
 * Turns the signed distance between a stopped train and its mark into a sentence and an accuracy
 * change. judge() works this out from its arguments alone; stopped() calls it, applies the change
 * to GameManager::accuracy and keeps the corrected verdict with a count of stops. reset() must run
 * between journeys, or the old verdict and count carry over.
 */
#include "journey/StopJudge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "state/Difficulty.h"
#include "state/GameManager.h"

namespace ml {

StopJudge::Verdict StopJudge::last_;
bool StopJudge::hasVerdict_ = false;
int StopJudge::stops_ = 0;

std::string StopJudge::distanceText(float metres) {
    // Rounded as shown: a stop shown as "0.0 m" is on the mark.
    float shown = std::round(std::fabs(metres) * 10) / 10;
    // shown is a multiple of 0.1, so this is true only for zero: 0.04 m reads as on the mark, 0.06
    // m as 0.1 m.
    if (shown < 0.05f) return "on the mark";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m %s", static_cast<double>(shown), metres < 0 ? "short" : "past");
    return buf;
}

namespace {
std::string scored(float metres, int change, bool precise) {
    std::string text = "Stopped " + StopJudge::distanceText(metres);
    if (change > 0) return text + ": +" + std::to_string(change) + " accuracy";
    if (change < 0) return text + ": " + std::to_string(change) + " accuracy";
    return precise ? text + ": precise" : text;
}
}  // namespace

StopJudge::Verdict StopJudge::judge(float metres, int difficulty) {
    Verdict v;
    v.metres = metres;
    bool precise = false;
    if (Difficulty::judgesStops(difficulty)) {
        float off = std::fabs(metres);
        // Judged as shown, to the tenth of a metre.
        off = std::round(off * 10) / 10;
        if (off > Difficulty::kStopTolerance) {
            v.accuracyChange = -Difficulty::penaltyPoints(Difficulty::kStopPenalty, difficulty);
        } else if (off > Difficulty::kPreciseStop) {
            // Each started metre beyond the precise band counts in full, so 0.3 m over costs one
            // metre. The small subtraction absorbs float error: exactly 2 m over must not round up
            // to 3.
            int metres = static_cast<int>(std::ceil(off - Difficulty::kPreciseStop - 1e-4f));
            v.accuracyChange = -Difficulty::penaltyPoints(metres * Difficulty::kStopPenaltyPerMetre, difficulty);
        } else {
            v.accuracyChange = Difficulty::kPreciseStopBonus, precise = true;
        }
    }
    v.text = scored(metres, v.accuracyChange, precise);
    return v;
}

const StopJudge::Verdict& StopJudge::stopped(float metres, int difficulty) {
    last_ = judge(metres, difficulty);
    // The bonus wins back lost points, never more than 100; a penalty stops at 0.
    int before = GameManager::accuracy;
    GameManager::accuracy = std::clamp(before + last_.accuracyChange, 0, std::max(before, 100));
    // Noted before the change is cut to what was really applied. At accuracy 100 a bonus shrinks
    // to 0, and the text then still says "precise"; at 98 a bonus of 5 is reported as +2.
    bool precise = last_.accuracyChange > 0;
    last_.accuracyChange = GameManager::accuracy - before;
    last_.text = scored(metres, last_.accuracyChange, precise);
    hasVerdict_ = true;
    ++stops_;
    return last_;
}

void StopJudge::reset() {
    last_ = Verdict{};
    hasVerdict_ = false;
    stops_ = 0;
}

}  // namespace ml
