#pragma once
#include <cstdint>
#include <random>

namespace ml {

// Random whole numbers from a range, upper bound excluded.
class Random {
public:
    virtual ~Random() = default;
    virtual int range(int minInclusive, int maxExclusive) = 0;
    virtual float value01() = 0;  // [0, 1)
};

// Seeded generator with our own mapping from raw bits to a range, so that the same
// seed gives the same draws on every standard library.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint32_t seed = 5489u) : engine_(seed) {}
    int range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>((static_cast<std::uint64_t>(engine_()) * span) >> 32));
    }
    float value01() override { return static_cast<float>(engine_() >> 8) / 16777216.0f; }

private:
    std::mt19937 engine_;
};

}  // namespace ml
