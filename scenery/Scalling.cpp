#include "scenery/Scalling.h"

#include "platform/GameObject.h"

namespace ml {

void Scalling::update() {
    Vec3& scale = transform().localScale;
    if (Scaling) {
        scale = lerp(scale, Vec3{1.3f, 1.3f, 1.3f}, Speed);
        if (scale.x >= 1.2f) Scaling = false;
    } else {
        scale = lerp(scale, Vec3{1, 1, 1}, Speed);
        if (scale.x <= 1.05f) Scaling = true;
    }
}

}  // namespace ml
