#include "trackside/RedLight.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"

namespace ml {

void RedLight::start() { startRoutine("waitForsignalBlink", waitForsignalBlink()); }

Routine RedLight::waitForsignalBlink() {
    co_await wait(0.5);
    if (auto* halo = gameObject().getComponent<Halo>()) halo->enabled = true;
    co_await wait(0.5);
    if (auto* halo = gameObject().getComponent<Halo>()) halo->enabled = false;
    startRoutine("waitForsignalBlink", waitForsignalBlink());
}

}  // namespace ml
