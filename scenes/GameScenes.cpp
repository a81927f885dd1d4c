#include "scenes/GameScenes.h"

#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/TestLevel.h"
#include "scenes/LevelScenes.h"

namespace ml {

// Each scene family adds itself here.
void registerGameScenes(SceneManager& scenes) {
    // The level map shows each journey's real time limit, from its level file.
    registerHomeScene(scenes, [dir = defaultLevelsDir()](int n) { return levelTimeLimit(dir, n); });
    registerLoadingScene(scenes);
    registerTestLevel(scenes);
    registerLevelScenes(scenes, defaultLevelsDir());
}

}  // namespace ml
