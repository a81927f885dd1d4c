#pragma once
// The scenery of a level scene, added to what the level builders make:
//  - dressPlayerTrain(): both engine models ("TrainEngine0" India, "TrainEngine1"
//    Pakistan) with the cab camera places "Cam_POS0"/"Cam_POS1", the paints of the
//    selected train and of the country's coaches, touch look in the cab (the cab camera
//    hangs from the pivot "Intiriar_CAMERA_Obj") and an orbit view around the train,
//    both driven by drags on the driving view ("TouchPad");
//  - dressRacingTrain(): the opponent in the other country's engine and coach paint.
// (The HUD's own dressing is scenes/HudDressing.h.)
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {

struct PlayerTrainParts {
    GameObject* train = nullptr;        // "Train"
    GameObject* engineModel = nullptr;  // the engine model under the train (becomes TrainEngine0/1)
    std::vector<GameObject*> coaches;   // coach models
    GameObject* cabCamera = nullptr;    // the driving view in the cab
    GameObject* orbitCamera = nullptr;  // a driving view that orbits the train (optional)
    bool electrified = false;           // the journey runs under an overhead line (raise a pantograph)
};

void dressPlayerTrain(Scene& s, const PlayerTrainParts& parts);
void dressRacingTrain(Scene& s, GameObject& train, GameObject& engineModel, const std::vector<GameObject*>& coaches);

// Paints of the engines, one per train of a country (index = train place - 1), and of the coaches.
extern const std::vector<const char*> kIndiaEnginePaints;
extern const std::vector<const char*> kPakistanEnginePaints;
extern const char* const kIndiaCoachPaint;
extern const char* const kPakistanCoachPaint;

}  // namespace ml
