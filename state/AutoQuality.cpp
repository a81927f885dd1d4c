#include "state/AutoQuality.h"

namespace ml {

namespace {

// Within this much of the budget a frame kept up (a display's refresh wobbles a little).
constexpr double kKeptUp = 1.2;
// Up to this much over the budget a medium level will likely keep up.
constexpr double kFair = 1.8;
// Over this much a journey's frame was slow.
constexpr double kSlow = 1.25;

}  // namespace

void AutoQuality::setBudget(double budget) {
    if (budget > 0 && budget != budget_) {
        budget_ = budget;
        windowSeconds_ = 0;
        windowFrames_ = windowSlow_ = 0;
    }
}

AutoQuality::Change AutoQuality::frame(double seconds, bool inJourney) {
    if (!(seconds > 0) || seconds >= kHitchSeconds) return Change::None;
    if (!picked_) {
        if (warmed_ < kWarmUpSeconds) {
            warmed_ += seconds;
            return Change::None;
        }
        sampled_ += seconds;
        ++sampleFrames_;
        if (seconds <= budget_ * kKeptUp) ++sampleFast_;
        if (seconds <= budget_ * kFair) ++sampleFair_;
        if (sampled_ < kSampleSeconds) return Change::None;
        // Most frames kept up: high; most were near: medium; else low.
        picked_ = true;
        level_ = 2 * sampleFast_ >= sampleFrames_   ? render::QualityLevel::High
                 : 2 * sampleFair_ >= sampleFrames_ ? render::QualityLevel::Medium
                                                    : render::QualityLevel::Low;
        return Change::Picked;
    }
    if (steppedDown_ || level_ == render::QualityLevel::Low) return Change::None;
    if (!inJourney) {
        windowSeconds_ = 0;
        windowFrames_ = windowSlow_ = 0;
        return Change::None;
    }
    windowSeconds_ += seconds;
    ++windowFrames_;
    if (seconds > budget_ * kSlow) ++windowSlow_;
    if (windowSeconds_ < kJourneyWindow) return Change::None;
    const bool slow = windowSlow_ >= kSlowShare * windowFrames_;
    windowSeconds_ = 0;
    windowFrames_ = windowSlow_ = 0;
    if (!slow) return Change::None;
    level_ = level_ == render::QualityLevel::High ? render::QualityLevel::Medium : render::QualityLevel::Low;
    steppedDown_ = true;
    return Change::SteppedDown;
}

}  // namespace ml
