/*
 * Finds the moment the lamp lights by comparing its state between updates.
 */
#include "audio/SignalClearSound.h"

#include "state/GameManager.h"

namespace ml {

void SignalClearSound::start() {
    lit_ = greenLamp && greenLamp->activeSelf();
}

void SignalClearSound::update() {
    const bool lit = greenLamp && greenLamp->activeSelf();
    if (lit && !lit_ && sound && GameManager::isSoundOnOff() && !GameManager::isGameOver) sound->play();
    // Stored even while muted, so a missed lighting is not played late.
    lit_ = lit;
}

}  // namespace ml
