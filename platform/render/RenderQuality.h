#pragma once
// How much a frame may cost: one level for the whole game, picked by the player ("QUALITY")
// or by the game from its first frame times. The renderer, the level builder and the scenery
// read what they need from here rather than each deciding on its own.
#include <algorithm>

namespace ml::render {

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

struct RenderQuality {
    QualityLevel level = QualityLevel::High;

    static QualityLevel clampLevel(int n) { return static_cast<QualityLevel>(std::clamp(n, 0, 2)); }
    int index() const { return static_cast<int>(level); }

    // The sun's shadow map; off on the low level.
    bool shadows() const { return level != QualityLevel::Low; }
    // Upper bound on device pixels per CSS pixel (or per window unit) for the 3-D view.
    float maxPixelRatio() const { return level == QualityLevel::Low ? 1.0f : level == QualityLevel::Medium ? 2.0f : 3.0f; }
    // Times the scene's own fog distances and far plane: nearer fog hides a shorter draw.
    float drawDistanceScale() const { return level == QualityLevel::Low ? 0.6f : level == QualityLevel::Medium ? 0.8f : 1.0f; }
    // Share of the optional line-side scenery (fields' clutter, far trees, animals) placed.
    float sceneryDensity() const { return level == QualityLevel::Low ? 0.4f : level == QualityLevel::Medium ? 0.7f : 1.0f; }
};

}  // namespace ml::render
