#include "scenes/GameScenes.h"

#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/TestLevel.h"
#include "scenes/LevelScenes.h"
#include "world/levels/PlaceNames.h"

namespace ml {

// Each scene family adds itself here.
void registerGameScenes(SceneManager& scenes) {
    // The level map shows each journey's real time limit, from its level file.
    // And each journey's route in the player's country and language, from the same files.
    JourneyRoute route = [dir = defaultLevelsDir()](int n, bool india, const std::string& language) {
        return LevelPlaces::ofFile(levelFilePath(dir, n)).route(india, language);
    };
    registerHomeScene(scenes, [dir = defaultLevelsDir()](int n) { return levelTimeLimit(dir, n); }, route);
    registerLoadingScene(scenes, route);
    registerTestLevel(scenes);
    registerLevelScenes(scenes, defaultLevelsDir());
}

}  // namespace ml
