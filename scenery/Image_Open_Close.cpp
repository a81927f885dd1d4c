/*
 * Drives the alpha of a raw image or a label from game time every frame, and can also switch the
 * raw image off and on through a routine that restarts itself.
 */
#include "scenery/Image_Open_Close.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ml {

void Image_Open_Close::onEnable() {
    if (RAW_IMG_ON_OFF) startRoutine("waitForBlink", waitForBlink());
}

void Image_Open_Close::start() {
    if (RAW_IMG_ON_OFF) startRoutine("waitForBlink", waitForBlink());
}

void Image_Open_Close::update() {
    // The alpha climbs for one second and falls during the next: a time of 1.25 gives 0.75.
    float p = pingPong(static_cast<float>(runtime().time().time), 1);
    // The colours were authored as (255, 255, 255) and (180, 255, 0) on a 0-to-1
    // scale, which saturates every non-zero channel: white and yellow.
    if (RAW_IMG) {
        if (auto* raw = gameObject().getComponent<RawImage>()) raw->color = {1, 1, 1, p};
    } else if (TXT) {
        if (auto* label = gameObject().getComponent<Label>()) label->color = {1, 1, 0, p};
    }
}

Routine Image_Open_Close::waitForBlink() {
    co_await wait(0.5);
    if (auto* raw = gameObject().getComponent<RawImage>()) raw->enabled = false;
    co_await wait(0.5);
    if (auto* raw = gameObject().getComponent<RawImage>()) raw->enabled = true;
    // RAW_IMG_ON_OFF is not read again here, so clearing it later does not end the blinking.
    startRoutine("waitForBlink", waitForBlink());
}

}  // namespace ml
