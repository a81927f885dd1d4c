#pragma once
// A coach of a computer train: follows its own waypoints at 35 units per second
// while its engine has switched it on.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace ml {

class AI_Coach : public Behaviour {
public:
    std::vector<Ref<GameObject>> path;
    bool isAIStart = false;
    Ref<GameObject> Look_Obj;

    void start() override;
    void update() override;

    int getCurrentPoint() const { return currentPoint; }
    static constexpr float kRate = 35;

private:
    int currentPoint = 0;
    float reachDistance = 7;
    float TurnSpeed = 3;
};

}  // namespace ml
