/*
 * Holds the stateless movement step: callers keep the waypoint index and pass it in again next
 * frame. followPath chains moveToward and steer, and the distance from before the move decides the
 * advance.
 */
#include "motion/WaypointStep.h"

#include <algorithm>

namespace ml {

float WaypointStep::moveToward(GameObject& self, Vec3 target, float maxMove) {
    Transform& t = self.transform();
    Vec3 from = t.position();
    float d = distance(from, target);
    // Clamping at zero keeps a negative step from pushing the object away from the target.
    t.setPosition(moveTowards(from, target, std::max(maxMove, 0.0f)));
    return d;
}

void WaypointStep::steer(GameObject& self, const Ref<GameObject>& pivot, Vec3 target, float factor, bool swing) {
    Transform& t = self.transform();
    if (GameObject* look = pivot.get()) {
        look->transform().setPosition(t.position());
        look->transform().lookAt(target);
        // With dt 0.02 and turnSpeed 3 the factor is 0.06, so a turn is spread over many frames.
        if (swing) t.setRotation(slerp(t.rotation(), look->transform().rotation(), factor));
    } else {
        t.lookAt(target);
    }
}

int WaypointStep::followPath(GameObject& self, float dt, const std::vector<Ref<GameObject>>& path, int point,
                             float rate, const Ref<GameObject>& pivot, float turnSpeed, float reach) {
    if (point < 0 || static_cast<std::size_t>(point) >= path.size()) return point;
    float d = 0;
    if (GameObject* w = path[static_cast<std::size_t>(point)].get()) {
        Vec3 target = w->transform().position();
        d = moveToward(self, target, dt * rate);
        steer(self, pivot, target, dt * turnSpeed);
    }
    return d <= reach ? point + 1 : point;
}

}  // namespace ml
