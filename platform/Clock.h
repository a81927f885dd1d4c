#pragma once
// The device clock: current time in UTC ticks and the local offset.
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
    std::int64_t nowUtcTicks() const override { return utc_ + carry_ / 100; }
    std::int64_t utcOffsetTicks(std::int64_t) const override { return offset_; }
    void advance(double seconds) override {
        // Whole ticks plus a carried remainder, so that 60 frames make exactly one second.
        double t = seconds * static_cast<double>(kTicksPerSecond) * 100.0 + static_cast<double>(carry_);
        auto whole = static_cast<std::int64_t>(t);
        utc_ += whole / 100;
        carry_ = whole % 100;
    }
    void set(std::int64_t localTicks) {
        utc_ = localTicks - offset_;
        carry_ = 0;
    }

private:
    std::int64_t utc_;
    std::int64_t offset_;
    std::int64_t carry_ = 0;  // hundredths of a tick
};

}  // namespace ml
