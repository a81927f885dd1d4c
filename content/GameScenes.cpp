#include "content/GameScenes.h"

#include "content/HomeScene.h"
#include "content/LoadingScene.h"
#include "content/TestLevel.h"

namespace ml {

// Each scene family adds itself here.
void registerGameScenes(SceneManager& scenes) {
    registerHomeScene(scenes);
    registerLoadingScene(scenes);
    registerTestLevel(scenes);
}

}  // namespace ml
