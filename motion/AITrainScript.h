#pragma once
// A computer train held at a signal: stands until a marker starts it, then runs
// its own path at a fixed rate (75 units per second on paths of up to four
// waypoints, else 35) and switches its coaches on. Also moves the journey's
// boat and aircraft. Owns the lamps of one signal on the player's line.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class AI_Coach;

class AITrainScript : public Behaviour {
public:
    std::vector<Ref<GameObject>> path;
    Ref<GameObject> redLight;
    Ref<GameObject> greenLight;
    bool isAITrainStart = false;
    Ref<GameObject> Look_Obj;
    std::vector<Ref<GameObject>> Coach;

    void start() override;
    void update() override;

    // The computer train passed its "SignalOn" marker: the player's signal turns green.
    void signalOnForUserTrain();

    int getCurrentPoint() const { return currentPoint; }
    float rate() const { return path.size() <= 4 ? 75.0f : 35.0f; }

private:
    void setCoaches(bool on);

    int currentPoint = 0;
    float reachDistance = 7;
    float TurnSpeed = 3;
};

}  // namespace ml
