#pragma once
// The level HUD and the "AllScripts" object of a level scene.
//
// buildLevelHud() creates, in the scene being built:
//  - "AllScripts" with GamePlayManager and GeneralFunctions, and under it the audio
//    sources "otherSoundEffect", "hornSound", "breakSound", "trainBlastSound";
//  - the canvas "LevelCanvas" with every HUD widget (names in docs/scenes.md): the
//    throttle "speedUpSlider", the accelerator "AccClicked" (press; its release sends
//    "AccRelease" and starts the coast-down), the brake "BreakClicked" (release:
//    "BreakRelease"), "hornBtn", "lightBtn", "CameraBtn", "pauseBtn", "LBtn", "RBtn",
//    the labels, the signal icon, the message panel "messageDisplayObject" with
//    "ObservationLbl", the waiting overlay and the hand pointers;
//  - over it the canvas "LevelPanels" with the failure, completion and pause panels
//    ("popupBG2", "popupBG3", "popupBG4") and the tutorial panel;
//  - an inactive explosion template "blastObject" and a head light "fogLight" when
//    the caller supplies none.
// Every button is wired to GeneralFunctions::buttonClicked with its command name, the
// throttle to GamePlayManager::trainSpeedslider(), the tutorial's close button to
// DesableTutorial(). Nothing runs until the scene becomes active.
//
// The caller (a level file, the test level) builds the world first and passes the
// objects the controller refers to. A station stop is started by the scene itself:
// call startStationStop() from the station's own trigger.
#include <vector>

#include "scenes/UiLayout.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"

namespace ml {

class GamePlayManager;
class GeneralFunctions;

struct LevelHudParams {
    // Journey time limit in seconds (GamePlayManager::timer).
    int timer = 120;
    // GamePlayManager::cameraObject: index 0 is the view while the train is held at the
    // start, then one view per station stop, in the order of the stops.
    std::vector<Camera*> stationCameras;
    // GeneralFunctions::variousTrainCamera: index 0 the default driving view, index 2
    // the tunnel view; at least three.
    std::vector<Camera*> drivingCameras;
    // GamePlayManager::totalAITrain: signal-held computer trains (each with an
    // AITrainScript), in the order the journey meets them.
    std::vector<GameObject*> aiTrains;
    GameObject* racingTrain = nullptr;    // with a RACING_AITrainScript; null: no race
    GameObject* boat = nullptr;           // with an AITrainScript; optional
    GameObject* plane = nullptr;          // with an AITrainScript; optional
    GameObject* blastPoint = nullptr;     // cylenderObject: where the explosion shows
    GameObject* blastTemplate = nullptr;  // null: an inactive explosion "blastObject" is made
    GameObject* headLight = nullptr;      // fogLight; null: an inactive "fogLight" is made
};

struct LevelHud {
    GameObject* allScripts = nullptr;
    GamePlayManager* gamePlay = nullptr;
    GeneralFunctions* hud = nullptr;
    GameObject* canvas = nullptr;
};

LevelHud buildLevelHud(Scene& scene, const LevelHudParams& params);

// Places on "LevelCanvas" of the HUD pieces that other builders add, so that the whole HUD
// keeps one layout: the route-progress card under the speed card (taller when it also shows
// the opponent's bar), the journey's train picture at its left, and the steering slider
// over the turn keys.
UiPlace hudRouteProgressPlace(bool withOpponent);
UiPlace hudTrainPicturePlace();
UiPlace hudSteeringPlace();
// The stop-distance card (scenes/StopDistanceHud.h): under the message panel.
UiPlace hudStopDistancePlace();

// Starts the station stop (GamePlayManager::newStationStopSign) on the running
// scene's controller; nothing when there is none.
void startStationStop();

}  // namespace ml
