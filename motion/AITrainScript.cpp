/*
 * Releases, stops and moves a computer train. Each frame settles the coaches' switches first, then
 * advances the engine through WaypointStep::followPath, which hands back the waypoint index to
 * keep for the next frame. Coaches receive only an on/off flag.
 */
#include "motion/AITrainScript.h"

#include "motion/AI_Coach.h"
#include "motion/WaypointStep.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"

namespace ml {

void AITrainScript::start() {
    isAITrainStart = false;
}

void AITrainScript::setCoaches(bool on) {
    for (auto& c : Coach)
        if (GameObject* obj = c.get())
            if (auto* coach = obj->getComponent<AI_Coach>()) coach->isAIStart = on;
}

void AITrainScript::update() {
    if (isAITrainStart) setCoaches(true);
    // Must come after the switch-on above: isAITrainStart stays true at the path's end, so this
    // later write wins.
    if (static_cast<std::size_t>(currentPoint) >= path.size()) setCoaches(false);
    if (GameManager::isGameOver) {
        isAITrainStart = false;
        setCoaches(false);
    }
    if (!isAITrainStart) return;
    currentPoint = WaypointStep::followPath(gameObject(), runtime().time().deltaTime, path, currentPoint, rate(),
                                            Look_Obj, TurnSpeed, reachDistance);
}

void AITrainScript::signalOnForUserTrain() {
    if (GameObject* red = redLight.get()) red->setActive(false);
    if (GameObject* green = greenLight.get()) green->setActive(true);
}

}  // namespace ml
