/*
 * Moves one coach along its own path each frame while isAIStart, written by
 * AITrainScript::setCoaches, is true.
 */
#include "motion/AI_Coach.h"

#include "motion/WaypointStep.h"

namespace ml {

void AI_Coach::start() {
    isAIStart = false;
}

void AI_Coach::update() {
    if (!isAIStart) return;
    currentPoint =
        WaypointStep::followPath(gameObject(), path, currentPoint, kRate, Look_Obj, TurnSpeed, reachDistance);
}

}  // namespace ml
