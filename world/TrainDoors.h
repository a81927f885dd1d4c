#pragma once
// The doors of the player's coaches. Each door is a leaf and a dark doorway behind it, both
// children of their coach and hidden while the doors are shut (the coach's own shape shows a
// shut door, so a moving train draws nothing more). open(side) shows that side's doors and
// slides the leaves aside; close() slides them back and hides them again.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class TrainDoors : public Behaviour {
public:
    struct Door {
        Ref<GameObject> leaf, doorway;
        int side = 1;     // +1 the coach's right (+X), -1 its left
        Vec3 shut{};      // the leaf's local position when shut
        float slide = 1;  // +1 or -1: the way along the coach it slides open
    };
    std::vector<Door> doors;

    static constexpr float kSeconds = 1.2f;  // a leaf's travel from shut to open

    void open(int side);
    void close();
    bool opening() const { return target_ > 0; }
    // 0 shut (the leaves hidden) … 1 wide open.
    float openness() const { return openness_; }
    int side() const { return side_; }
    // Where a passenger steps in: each open-side doorway's sill, in the world.
    std::vector<Vec3> doorways() const;

    void update() override;

private:
    void place();
    float openness_ = 0, target_ = 0;
    int side_ = 0;
};

}  // namespace ml
