#include "scenery/Scalling.h"

#include "platform/GameObject.h"
#include "state/ComfortSettings.h"

namespace ml {

void Scalling::update() {
    Vec3& scale = transform().localScale;
    // With calmer motion the key rests at its own size.
    if (ComfortSettings::reducedMotion()) {
        scale = Vec3{1, 1, 1};
        Scaling = true;
        return;
    }
    if (Scaling) {
        scale = lerp(scale, Vec3{1.3f, 1.3f, 1.3f}, Speed);
        if (scale.x >= 1.2f) Scaling = false;
    } else {
        scale = lerp(scale, Vec3{1, 1, 1}, Speed);
        if (scale.x <= 1.05f) Scaling = true;
    }
}

}  // namespace ml
