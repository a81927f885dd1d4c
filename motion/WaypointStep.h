#pragma once
// One frame of a waypoint follower: measure, move toward, turn. Shared by the
// player's train, the computer trains and the racing opponent.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace ml {

struct WaypointStep {
    // Moves `self` toward `target` by at most `maxMove` (never backwards) and
    // returns the distance measured before the move.
    static float moveToward(GameObject& self, Vec3 target, float maxMove);
    // Turns `self` toward `target`: through the pivot (placed on `self`, faced
    // at the target, then `self` slerped toward it by `factor`) when `pivot`
    // exists and `swing` is true; at once when there is no pivot. With a pivot
    // and `swing` false the rotation is kept.
    static void steer(GameObject& self, const Ref<GameObject>& pivot, Vec3 target, float factor, bool swing = true);
    // The computer followers' frame of `dt` seconds on one path: move toward path[point] at
    // `rate` units per second, steer (pivot without a speed
    // condition), and return point + 1 when the distance measured before the
    // move was within `reach`. Past the end it returns `point` untouched; a
    // waypoint object that is gone counts as reached.
    static int followPath(GameObject& self, float dt, const std::vector<Ref<GameObject>>& path, int point, float rate,
                          const Ref<GameObject>& pivot, float turnSpeed, float reach);
};

}  // namespace ml
