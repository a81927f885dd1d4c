/*
 * Compares each mover's position with the one kept from the frame before and reports those that
 * went from standing to moving or back. The list belongs to one scene: when the active scene
 * changes it is rebuilt, and that frame only records starting positions and reports nothing.
 */
#include "world/MoverWatch.h"

#include <algorithm>

#include "world/GhostTrain.h"
#include "motion/AITrainScript.h"
#include "motion/RACING_AITrainScript.h"
#include "platform/Runtime.h"

namespace ml {

namespace {
// Less than this in a frame is standing still (rounding in the followers).
constexpr float kStill = 1e-4f;

int waypointOf(GameObject& o) {
    if (auto* a = o.getComponent<AITrainScript>()) return a->getCurrentPoint();
    if (auto* r = o.getComponent<RACING_AITrainScript>()) return r->getCurrentPoint();
    // An object with neither script counts as heading for waypoint 0.
    return 0;
}
}  // namespace

void MoverWatch::bind(Scene& scene) {
    movers_.clear();
    for (auto& o : scene.objects())
        if (o->getComponent<AITrainScript>() || o->getComponent<RACING_AITrainScript>() ||
            o->getComponent<GhostTrain>()) {
            Mover m;
            m.object = o.get();
            m.name = o->name();
            m.last = o->transform().position();
            movers_.push_back(m);
        }
}

std::vector<MoverWatch::Change> MoverWatch::afterFrame() {
    std::vector<Change> out;
    Scene* sc = rt_.activeScene();
    if (sc != scene_) {
        scene_ = sc;
        movers_.clear();
        if (sc) bind(*sc);
        return out;
    }
    // A ghost train that stood down at its start (no best run, switched off) is no mover.
    movers_.erase(std::remove_if(movers_.begin(), movers_.end(),
                                 [](const Mover& m) {
                                     // A ghost that has already run keeps its entry when it is
                                     // deactivated, since starts is then above 0, so its stop is
                                     // still reported.
                                     GameObject* o = m.object.get();
                                     return o && o->getComponent<GhostTrain>() && !o->activeInHierarchy() &&
                                            m.starts == 0;
                                 }),
                  movers_.end());
    bool timePassed = rt_.time().deltaTime > 0;
    for (auto& m : movers_) {
        GameObject* o = m.object.get();
        if (!o) continue;
        Vec3 p = o->transform().position();
        float step = distance(p, m.last);
        // Updated before the time check below: a shift made while time stands still adds to
        // travelled but cannot pass for a start in the next timed frame.
        m.last = p;
        m.travelled += step;
        m.waypoint = waypointOf(*o);
        if (!timePassed) continue;
        bool moving = step > kStill;
        if (moving == m.moving) continue;
        m.moving = moving;
        if (moving) ++m.starts;
        out.push_back({m.name, moving, p});
    }
    return out;
}

}  // namespace ml
