/*
 * Switches the object's MeshRenderer on a repeating timer; the flag holds the state that the next
 * tick will apply.
 */
#include "trackside/Indicator.h"

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace ml {

void Indicator::start() {
    invokeRepeating("EmissionOnOff", 20.0, 0.5, [this] { EmissionOnOff(); });
}

void Indicator::EmissionOnOff() {
    if (auto* r = gameObject().getComponent<MeshRenderer>()) r->enabled = isEmmision;
    isEmmision = !isEmmision;
}

}  // namespace ml
