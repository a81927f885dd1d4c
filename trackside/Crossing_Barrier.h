#pragma once
// The barrier arms of a level crossing: they come down while a train nears or stands on the
// crossing and rise once it has passed. Trains are found by name among the scene's objects.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class Crossing_Barrier : public Behaviour {
public:
    // Each arm lies along its own +X across the road when down and pivots about its own Z axis
    // (the line's direction) to stand up.
    std::vector<Ref<GameObject>> arms;
    // The trains that close the crossing (their engines; coaches trail behind within `behind`).
    std::vector<Ref<GameObject>> trains;
    float ahead = 220;   // a train this far ahead along the line brings the arms down
    float behind = 110;  // and they rise once its engine is this far past (its coaches clear)
    float degreesPerSecond = 45;

    void start() override;
    void update() override;
    // True while some train is within the closing stretch.
    bool closing() const;
    float angle() const { return angle_; }  // 0 up, 1 down

private:
    float angle_ = 0;
    std::vector<Quat> base_;  // each arm's lowered rotation
};

}  // namespace ml
