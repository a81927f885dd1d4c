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
// It drives as a careful person does: keeps within the speed band (aiming for the
// top of it), slows along a braking curve for lower limits, red signals and station
// platforms (creeping up to a platform's stop mark and shutting the throttle where the front
// comes to a stand on it), waits out every station stop, closes the first-run tutorial and drives
// on to the end. It taps each turn of the route once, a moment after its window
// opens and well before the junction, and never taps again for that window; it moves
// the throttle only now and then.
#include <memory>
#include <string>

namespace ml {

class Runtime;

class Autopilot {
public:
    struct Options {
        int skipTurn = -1;  // the turn (0: the route's first) it leaves untaken, to try a siding
    };
    // What the fingers did, for judging how a run was driven.
    struct Counts {
        int turnTaps = 0;
        int throttleMoves = 0;
        int brakePresses = 0;
    };

    explicit Autopilot(Runtime& rt) : Autopilot(rt, Options{}) {}
    Autopilot(Runtime& rt, Options options);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Call once before every Runtime::frame(): queues this frame's input.
    void beforeFrame();

    // What it is doing now ("cruise 70", "stop at Rampur", "wait for signal", …), for logs.
    const std::string& status() const;
    // True once it has found a level scene with a player's train to drive.
    bool driving() const;
    const Counts& counts() const;
    // Metres the train has come along the route from its start (as last measured).
    float distanceAlong() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace ml
