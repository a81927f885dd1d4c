#pragma once
#include "platform/Clock.h"

namespace ml {

// The device's real clock, with the local offset of the system's time zone.
class SystemClock final : public Clock {
public:
    std::int64_t nowUtcTicks() const override;
    std::int64_t utcOffsetTicks(std::int64_t utcTicks) const override;
};

}  // namespace ml
