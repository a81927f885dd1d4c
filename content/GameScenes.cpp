#include "content/GameScenes.h"

#include "content/HomeScene.h"
#include "content/LoadingScene.h"
#include "content/TestLevel.h"
#include "content/levels/LevelScenes.h"

namespace ml {

// Each scene family adds itself here.
void registerGameScenes(SceneManager& scenes) {
    registerHomeScene(scenes);
    registerLoadingScene(scenes);
    registerTestLevel(scenes);
    registerLevelScenes(scenes, defaultLevelsDir());
}

}  // namespace ml
