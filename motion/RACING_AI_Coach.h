#pragma once
// A coach of the racing opponent: follows its own waypoints at its own copy of
// the engine's speed (× 0.5 units per second) while switched on.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class RACING_AI_Coach : public Behaviour {
public:
    std::vector<Ref<GameObject>> path;
    bool isAIStart = false;
    Ref<GameObject> Look_Obj;
    float Train_Speed = 0;

    void start() override;
    void update() override;

    int getCurrentPoint() const { return currentPoint; }

private:
    int currentPoint = 0;
    float reachDistance = 7;
    float TurnSpeed = 3;
};

}  // namespace ml
