#pragma once
// A driver for headless runs: plays a journey with nothing but what a player has.
// Every frame it reads the line ahead from the running level scene (the route's
// waypoints, the speed boards, minimum-speed markers, signals and platforms) and
// queues pointer events on the throttle slider, the brake and the turn buttons
// into Runtime::input(), as a finger would.
//
//   Autopilot pilot(rt);
//   for (;;) { pilot.beforeFrame(); rt.frame(dt); }
//
// It keeps within the speed band (aiming for the top of it), slows along a braking
// curve for lower limits, red signals and station platforms, waits out every
// station stop, takes each turn of the route while its window is open, closes the
// first-run tutorial and drives on to the end.
#include <memory>
#include <string>

namespace ml {

class Runtime;

class Autopilot {
public:
    explicit Autopilot(Runtime& rt);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Call once before every Runtime::frame(): queues this frame's input.
    void beforeFrame();

    // What it is doing now ("cruise 70", "stop at Rampur", "wait for signal", …), for logs.
    const std::string& status() const;
    // True once it has found a level scene with a player's train to drive.
    bool driving() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace ml
