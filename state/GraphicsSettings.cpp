/*
 * Turns two stored integers into a drawing level and a frame-rate cap. frame() sets the cap's time
 * budget first, then draws at the stored level if there is one, and otherwise feeds the frame's
 * time to the AutoQuality member and draws at the level that gives. Without a runtime the getters
 * fall back to "no choice" and 60, and the setters do nothing.
 */
#include "state/GraphicsSettings.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "state/SaveKeys.h"

namespace ml {

std::optional<int> GraphicsSettings::chosenQuality() {
    if (!Runtime::exists() || !rt().store().has(SaveKeys::kQuality)) return std::nullopt;
    return std::clamp(rt().store().getInt(SaveKeys::kQuality), 0, 2);
}

void GraphicsSettings::setQuality(int level) {
    if (Runtime::exists()) rt().store().setInt(SaveKeys::kQuality, std::clamp(level, 0, 2));
}

int GraphicsSettings::frameCap() {
    if (!Runtime::exists()) return 60;
    return rt().store().getInt(SaveKeys::kFrameCap, 60) == 30 ? 30 : 60;
}

void GraphicsSettings::setFrameCap(int fps) {
    if (Runtime::exists()) rt().store().setInt(SaveKeys::kFrameCap, fps == 30 ? 30 : 60);
}

int GraphicsSettings::nextQuality(std::optional<int> level) {
    // Once a level is stored the cycle does not lead back to the automatic pick: none gives 0,
    // then 1, 2 and 0 again.
    return !level || *level >= 2 ? 0 : *level + 1;
}

std::string GraphicsSettings::qualityName(int level) {
    return level <= 0 ? "LOW" : level == 1 ? "MEDIUM" : "HIGH";
}

void GraphicsSettings::applyChoice(Runtime& runtime) {
    if (runtime.store().has(SaveKeys::kQuality))
        runtime.quality().level = render::RenderQuality::clampLevel(runtime.store().getInt(SaveKeys::kQuality));
}

void GraphicsSettings::frame(Runtime& runtime, double seconds) {
    // frameCap() returns only 30 or 60, so the division is always defined; 30 gives about 0.033 s.
    auto_.setBudget(1.0 / frameCap());
    const std::optional<int> chosen = chosenQuality();
    if (chosen) {
        runtime.quality().level = render::RenderQuality::clampLevel(*chosen);
        return;
    }
    const Scene* scene = runtime.activeScene();
    // A prefix test, so the linked journeys' "LevelFile" scene counts too; a time scale of 0 does
    // not.
    const bool journey = scene && scene->name().rfind("Level", 0) == 0 && runtime.time().timeScale > 0;
    if (auto_.frame(seconds, journey) == AutoQuality::Change::SteppedDown)
        runtime.device().showToast("Graphics lowered to keep the journey smooth");
    runtime.quality().level = auto_.level();
}

}  // namespace ml
