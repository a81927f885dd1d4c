#include "content/GameScenes.h"

#include "content/HomeScene.h"
#include "content/LoadingScene.h"
#include "content/TestLevel.h"
#include "content/levels/LevelScenes.h"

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
