#pragma once
// The device clock: current time in UTC ticks and the local offset.
#include <cmath>
#include <cstdint>

#include "platform/DateTime.h"

namespace ml {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowUtcTicks() const = 0;
    // Local time minus UTC at the given UTC moment, in ticks.
    virtual std::int64_t utcOffsetTicks(std::int64_t utcTicks) const = 0;
    // The runtime calls this with the real frame time every frame; a fixed clock advances.
    virtual void advance(double seconds) {}

    std::int64_t nowLocalTicks() const {
        std::int64_t u = nowUtcTicks();
        return u + utcOffsetTicks(u);
    }
    std::int64_t localToUtc(std::int64_t localTicks) const { return localTicks - utcOffsetTicks(localTicks); }
    std::int64_t utcToLocal(std::int64_t utcTicks) const { return utcTicks + utcOffsetTicks(utcTicks); }
};

// A clock that starts at a given local time and moves only with advance():
// the headless runner's --now and the tests.
class FixedClock final : public Clock {
public:
    explicit FixedClock(std::int64_t localTicks, std::int64_t offsetTicks = 0)
        : utc_(localTicks - offsetTicks), offset_(offsetTicks) {}
    std::int64_t nowUtcTicks() const override { return utc_; }
    std::int64_t utcOffsetTicks(std::int64_t) const override { return offset_; }
    void advance(double seconds) override {
        // Whole ticks, nearest, with the remainder carried, so that 60 frames of
        // 1/60 s make exactly one second and long runs do not drift.
        double t = seconds * static_cast<double>(kTicksPerSecond) + carry_;
        auto whole = static_cast<std::int64_t>(std::llround(t));
        utc_ += whole;
        carry_ = t - static_cast<double>(whole);
    }
    void set(std::int64_t localTicks) {
        utc_ = localTicks - offset_;
        carry_ = 0;
    }

private:
    std::int64_t utc_;
    std::int64_t offset_;
    double carry_ = 0;  // part of a tick not yet counted, within ±0.5
};

}  // namespace ml
