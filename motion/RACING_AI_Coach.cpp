/*
 * Advances a coach along its own waypoints at a Train_Speed written from outside; at 62 it covers
 * 31 units per second.
 */
#include "motion/RACING_AI_Coach.h"

#include "motion/WaypointStep.h"
#include "platform/Runtime.h"

namespace ml {

void RACING_AI_Coach::start() {
    isAIStart = false;
}

void RACING_AI_Coach::update() {
    if (!isAIStart) return;
    currentPoint = WaypointStep::followPath(gameObject(), runtime().time().deltaTime, path, currentPoint,
                                            Train_Speed * 0.5f, Look_Obj, TurnSpeed, reachDistance);
}

}  // namespace ml
