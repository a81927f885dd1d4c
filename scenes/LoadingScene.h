#pragma once
#include "scenes/JourneyRoute.h"
#include "platform/SceneManager.h"

namespace ml {

class Sound_Manager;
class Scene;

// The "SOUND" object that the home and loading scenes carry: the sound manager with one
// named source per sound. Only the first one to appear stays for the whole run.
Sound_Manager& buildSoundObject(Scene& scene);

// "Loading": the progress bar and percentage label while the journey's level scene loads
// in the background, and a "SOUND" object (the first one to appear survives; this copy
// removes itself when an earlier one exists).
// `journeyRoute` as for the home scene (scenes/HomeScene.h).
void buildLoadingScene(Scene& scene, const JourneyRoute& journeyRoute = {});
void registerLoadingScene(SceneManager& scenes, JourneyRoute journeyRoute = {});

}  // namespace ml
