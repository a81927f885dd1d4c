/*
 * open() and close() only set a target; update() moves one shared openness towards it and place()
 * turns that into leaf positions, so the doors of the open side move together. The side is kept
 * while closing, because place() moves only that side's leaves.
 */
#include "world/TrainDoors.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "world/meshes/CoachDoors.h"

namespace ml {

void TrainDoors::open(int side) {
    // Such a call is dropped, not remembered: the caller has to ask again once openness is back at
    // 0.
    if (openness_ > 0 && side != side_) return;  // the other side shuts first
    side_ = side;
    target_ = 1;
    for (Door& d : doors)
        if (d.side == side_) {
            if (d.leaf) {
                d.leaf->setActive(true);
                // The leaf wears its coach's paint, whatever the country's dressing gave it.
                Transform* coach = d.leaf->transform().parent();
                auto* body = coach ? coach->gameObject().getComponent<MeshRenderer>() : nullptr;
                if (auto* leaf = d.leaf->getComponent<MeshRenderer>(); leaf && body)
                    leaf->setMaterials(body->materials());
            }
            if (d.doorway) d.doorway->setActive(true);
        }
    place();
}

void TrainDoors::close() {
    target_ = 0;
}

std::vector<Vec3> TrainDoors::doorways() const {
    std::vector<Vec3> out;
    for (const Door& d : doors)
        if (d.side == side_ && d.doorway && d.doorway->activeSelf()) {
            Transform* coach = d.doorway->transform().parent();
            // The sill takes its place along the coach from the leaf's shut position, so the slide
            // does not shift it.
            Vec3 sill{d.shut.x, mesh::kCoachDoorSill, d.shut.z};
            out.push_back(coach ? coach->transformPoint(sill) : d.doorway->transform().position());
        }
    return out;
}

void TrainDoors::update() {
    // The exact comparison works because min and max below land on the target itself.
    if (openness_ == target_) return;
    float step = runtime().time().deltaTime / kSeconds;
    openness_ = target_ > openness_ ? std::min(target_, openness_ + step) : std::max(target_, openness_ - step);
    place();
    if (openness_ > 0) return;
    for (Door& d : doors) {
        if (d.leaf) d.leaf->setActive(false);
        if (d.doorway) d.doorway->setActive(false);
    }
}

// A plug door: out from the body over the first fifth of the travel, then along it.
void TrainDoors::place() {
    // At openness 0.1 the leaf is 0.04 m out and has not slid; at 0.6 it is the full 0.08 m out
    // and halfway along.
    float out = std::min(1.0f, openness_ * 5), along = std::clamp((openness_ - 0.2f) / 0.8f, 0.0f, 1.0f);
    for (Door& d : doors) {
        if (!d.leaf || d.side != side_) continue;
        d.leaf->transform().localPosition =
            d.shut + Vec3{static_cast<float>(d.side) * 0.08f * out, 0, d.slide * mesh::kCoachDoorSlide * along};
    }
}

}  // namespace ml
