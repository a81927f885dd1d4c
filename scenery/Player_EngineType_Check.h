#pragma once
// Shows the engine model of the chosen country and puts the cab camera in it.
// The racing opponent shows the other country's engine and leaves the camera alone.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class Player_EngineType_Check : public Behaviour {
public:
    std::vector<Ref<GameObject>> TrainEngine;  // [0] India engine model, [1] Pakistan engine model
    std::vector<Ref<GameObject>> Cam_POS;      // [0] cab camera place in the India engine, [1] in the Pakistan one
    Ref<GameObject> Intiriar_CAMERA_Obj;       // the cab camera
    bool AI_Racing = false;                    // this train is the racing opponent

    void start() override;
};

}  // namespace ml
