#include "trackside/RedLight.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"

namespace ml {

void RedLight::start() {
    startRoutine("waitForsignalBlink", waitForsignalBlink());
}

Routine RedLight::waitForsignalBlink() {
    co_await wait(0.5);
    Halo* halo = gameObject().getComponent<Halo>();
    if (!halo) co_return;  // a lamp without a glow has nothing to blink
    halo->enabled = true;
    co_await wait(0.5);
    halo->enabled = false;
    startRoutine("waitForsignalBlink", waitForsignalBlink());
}

}  // namespace ml
