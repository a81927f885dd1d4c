/*
 * Walks a coach along its own waypoints by feeding currentPoint back through
 * WaypointStep::followPath, independent of the engine's position.
 */
#include "motion/AI_Coach.h"

#include "motion/WaypointStep.h"
#include "platform/Runtime.h"

namespace ml {

void AI_Coach::start() {
    isAIStart = false;
}

void AI_Coach::update() {
    if (!isAIStart) return;
    currentPoint = WaypointStep::followPath(gameObject(), runtime().time().deltaTime, path, currentPoint, kRate,
                                            Look_Obj, TurnSpeed, reachDistance);
}

}  // namespace ml
