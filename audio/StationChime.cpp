#include "audio/StationChime.h"

#include "state/GameManager.h"

namespace ml {

void StationChime::arrive() {
    if (!GameManager::isSoundOnOff()) return;
    if (chime) chime->play();
    invoke("announce", announcementDelay, [this] {
        // A journey that ended in the meantime has its own sounds.
        if (GameManager::isSoundOnOff() && !GameManager::isGameOver && announcement) announcement->play();
    });
}

}  // namespace ml
