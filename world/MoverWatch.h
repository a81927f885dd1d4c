#pragma once
// The computer-driven movers of the active scene (the goods trains, the boat, the
// aircraft, the racing opponent and the ghost train) and when each starts and stops moving.
//
//   MoverWatch watch(rt);
//   for (;;) { rt.frame(dt); for (auto& c : watch.afterFrame()) ...; }
//
// Moving means the object changed place in a frame in which game time passed; while
// time stands still (pause, tutorial) every mover keeps the state it had.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace ml {

class Runtime;
class Scene;

class MoverWatch {
public:
    struct Mover {
        Ref<GameObject> object;
        std::string name;
        Vec3 last{};
        bool moving = false;
        float travelled = 0;  // metres moved so far
        int waypoint = 0;     // index of the waypoint it heads for (how far along its path)
        int starts = 0;
    };
    struct Change {
        std::string name;
        bool moving = false;  // started (true) or stopped (false)
        Vec3 pos{};
    };

    explicit MoverWatch(Runtime& rt) : rt_(rt) {}
    // Call after every frame: the movers that started or stopped in it, in scene order.
    std::vector<Change> afterFrame();
    const std::vector<Mover>& movers() const { return movers_; }

private:
    void bind(Scene& scene);
    Runtime& rt_;
    Scene* scene_ = nullptr;
    std::vector<Mover> movers_;
};

}  // namespace ml
