#include "backends/gl/HorizonRing.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Landform.h"

namespace ml::gl {

namespace {

// Smooth noise around the ring: the same at 0 and 2π, so the ridge closes on itself.
float ringNoise(float angle, int octave, unsigned seed) {
    const int cells = 9 << octave;
    float t = angle / (2 * kPi) * static_cast<float>(cells);
    int i = static_cast<int>(std::floor(t));
    float f = t - static_cast<float>(i);
    f = f * f * (3 - 2 * f);
    auto at = [&](int k) { return hashUnit(static_cast<unsigned>(((k % cells) + cells) % cells) * 7919u + seed); };
    return at(i) + (at(i + 1) - at(i)) * f;
}

Color mixed(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

float HorizonRing::peakHeight(const Landform& land) {
    // A few degrees for mountains, a low swell over the plain and the town.
    return std::clamp(0.016f + land.hillHeight / 3000.0f, 0.024f, 0.1f);
}

std::vector<HorizonVertex> HorizonRing::build(const Landform& land) {
    const float peak = peakHeight(land);
    const bool snowy = land.snowFrom < 1e6f;
    // Jagged where the land is high, smooth dunes and swells where it is low.
    const float jag = std::clamp((land.hillHeight - 40) / 280, 0.0f, 1.0f);
    Color body = mixed(land.grassA, land.rock, 0.35f + 0.45f * jag);
    Color foot = mixed(land.grassA, land.dry, land.dryShare);
    std::vector<HorizonVertex> out;
    out.reserve(static_cast<std::size_t>(kSegments) * 12);
    struct Ridge {
        float height, haze, radius;
        unsigned seed;
    };
    // The far ridge first: the near one is drawn over it.
    const Ridge ridges[2] = {{1.0f, 0.5f, 1.0f, 11u}, {0.55f, 0.3f, 0.97f, 23u}};
    for (const Ridge& rg : ridges) {
        auto height = [&](float a) {
            float h = 0.5f * ringNoise(a, 0, rg.seed) + 0.3f * ringNoise(a, 1, rg.seed + 5) +
                      0.1f * ringNoise(a, 2, rg.seed + 7) + 0.15f * jag * ringNoise(a, 3, rg.seed + 9);
            if (jag > 0.3f) h = 1 - std::fabs(1 - 2 * h) * 0.8f;  // ridged: sharp tops
            return std::max(0.08f, h) * peak * rg.height;
        };
        auto colourAt = [&](float h) {
            Color c = mixed(foot, body, std::clamp(h / (peak * 0.6f), 0.0f, 1.0f));
            if (snowy && h > peak * 0.62f)
                c = mixed(c, land.snow, std::clamp((h - peak * 0.62f) / (peak * 0.15f), 0.0f, 1.0f));
            return c;
        };
        const float below = -0.02f;  // the foot sinks under the horizon, into the fogged land
        for (int i = 0; i < kSegments; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / kSegments,
                  a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
            float h0 = height(a0), h1 = height(i + 1 == kSegments ? 0.0f : a1);
            Vec3 d0{std::cos(a0) * rg.radius, 0, std::sin(a0) * rg.radius};
            Vec3 d1{std::cos(a1) * rg.radius, 0, std::sin(a1) * rg.radius};
            Color c0 = colourAt(h0), c1 = colourAt(h1), cf = foot;
            HorizonVertex b0{d0.x, below, d0.z, 1, cf.r, cf.g, cf.b}, b1{d1.x, below, d1.z, 1, cf.r, cf.g, cf.b};
            HorizonVertex t0{d0.x, h0, d0.z, rg.haze, c0.r, c0.g, c0.b}, t1{d1.x, h1, d1.z, rg.haze, c1.r, c1.g, c1.b};
            for (const HorizonVertex& v : {b0, b1, t1, b0, t1, t0}) out.push_back(v);
        }
    }
    return out;
}

}  // namespace ml::gl
