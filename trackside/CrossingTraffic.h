#pragma once
// The road traffic of a level crossing: the vehicles queued at its barriers wait while the arms
// are down or moving, drive on across the line once they are up, leave the road at its end, and
// queue again, as new traffic, when the crossing next closes.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "trackside/Crossing_Barrier.h"

namespace ml {

class CrossingTraffic : public Behaviour {
public:
    struct Vehicle {
        Ref<GameObject> body;
        float side = 1;  // the end of the road it waits on (+1: the crossing's +Z side)
        float lane = 0;  // across the road (the crossing's X), metres
        float wait = 0;  // how far out along the road it waits, metres
    };
    std::vector<Vehicle> vehicles;
    Ref<Crossing_Barrier> gate;
    float deckHalf = 15;  // the crossing's own road: level with the rails this far each way
    float deckHeight = 0.55f;
    float roadHeight = 0.12f;
    float ramp = 8;        // metres from the deck down to the road
    float roadEnd = 105;   // where the road ends, metres out each way; a vehicle leaves there
    float speed = 8;       // metres a second once moving
    float headway = 1.5f;  // seconds between one vehicle and the next moving off

    void start() override;
    void update() override;
    // The road's height `out` metres from the crossing's middle along its road.
    float heightAt(float out) const;

private:
    enum class State { Waiting, Moving, Gone };
    struct Run {
        State state = State::Waiting;
        float at = 0;     // along the road, in the vehicle's own direction from its waiting place
        float delay = 0;  // seconds still to wait before moving off
    };
    std::vector<Run> runs_;
    bool wasOpen_ = false;
    void place(std::size_t i);
};

}  // namespace ml
