#pragma once
// The world half of a level scene: compileLevelWorld() builds, from a valid level, the
// track, the player's train with its eight waypoint arrays, markers, signals, stations,
// tunnels, computer trains, boat, aircraft, racing opponent and scenery, and hands back
// what the HUD (scenes/LevelScene.h) is wired to.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "world/levels/LevelFile.h"

namespace ml {

class CrossingDetector;

struct LevelWorld {
    bool built = false;  // false: the level was invalid and nothing was made
    std::vector<Ref<Camera>> stationCameras, drivingCameras;
    std::vector<Ref<GameObject>> stationObjs, aiTrains;
    std::vector<CrossingDetector*> hints;  // crossing warnings: they write to the HUD's message label
    GameObject* train = nullptr;
    GameObject* blastPoint = nullptr;
    GameObject* blastTemplate = nullptr;
    GameObject* headLight = nullptr;
    GameObject* boat = nullptr;
    GameObject* plane = nullptr;
    GameObject* racer = nullptr;
    GameObject* ghost = nullptr;
    bool electrified = false;  // the journey runs under an overhead line
};

LevelWorld compileLevelWorld(const LevelDef& level, Scene& scene);

}  // namespace ml
