#pragma once
// The quality level the game picks for itself when the player has chosen none: from the frame
// times of its first seconds, then one step down, once, when a journey's frames stay slow.
// Fed with measured frame times (never the clock), so that a test can play any phone.
#include "platform/render/RenderQuality.h"

namespace ml {

class AutoQuality {
public:
    enum class Change { None, Picked, SteppedDown };

    static constexpr double kWarmUpSeconds = 0.5;  // the first frames load and compile: not judged
    static constexpr double kSampleSeconds = 3.0;  // then this much is judged for the pick
    static constexpr double kHitchSeconds = 0.25;  // a frame this long is a hitch (a load, a tab away)
    static constexpr double kJourneyWindow = 6.0;  // a journey is judged over windows this long
    static constexpr double kSlowShare = 0.75;     // of a window's frames slow: the journey stays slow

    // `budget`: the seconds a frame may take (1 / the frame cap).
    explicit AutoQuality(double budget = 1.0 / 60.0) : budget_(budget) {}
    void setBudget(double budget);

    // One drawn frame, `seconds` after the one before, in a running journey or not.
    Change frame(double seconds, bool inJourney);

    render::QualityLevel level() const { return level_; }
    bool picked() const { return picked_; }
    bool steppedDown() const { return steppedDown_; }

private:
    double budget_;
    render::QualityLevel level_ = render::QualityLevel::High;
    bool picked_ = false, steppedDown_ = false;
    double warmed_ = 0;
    double sampled_ = 0;
    int sampleFrames_ = 0, sampleFast_ = 0, sampleFair_ = 0;
    double windowSeconds_ = 0;
    int windowFrames_ = 0, windowSlow_ = 0;
};

}  // namespace ml
