/*
 * Each frame it matches both objects to the journey controller's start flag; without a controller,
 * red shows.
 */
#include "world/StartSignal.h"

#include "journey/GamePlayManager.h"

namespace ml {

void StartSignal::update() {
    GamePlayManager* gp = GamePlayManager::instance.get();
    bool go = gp && gp->isTrainStart;
    if (red && red->activeSelf() == go) red->setActive(!go);
    if (green && green->activeSelf() != go) green->setActive(go);
}

}  // namespace ml
