/*
 * Each pass shows the object, hides it and starts the next pass; a null signalObject ends the
 * chain.
 */
#include "trackside/SignalControlScript.h"

namespace ml {

void SignalControlScript::start() {
    startRoutine("waitForsignalBlink", waitForsignalBlink());
}

Routine SignalControlScript::waitForsignalBlink() {
    co_await wait(0.5);
    if (!signalObject) co_return;  // nothing left to blink
    signalObject->setActive(true);
    co_await wait(0.5);
    // Checked again because the object may have gone during the wait.
    if (!signalObject) co_return;
    signalObject->setActive(false);
    startRoutine("waitForsignalBlink", waitForsignalBlink());
}

}  // namespace ml
