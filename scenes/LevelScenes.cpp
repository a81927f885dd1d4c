/*
 * Turns the numbered level files of a folder into named scenes. Registration checks only that a
 * file exists; the content is read each time the scene is built, through loadLevelFile and then
 * buildLevelScene. The time limit lookup reads the file for itself and shares no cached result
 * with the scenes.
 */
#include "scenes/LevelScenes.h"

#include <cstdlib>
#include <filesystem>

#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

#ifndef MAINLINE_LEVELS_DIR
#define MAINLINE_LEVELS_DIR "levels"
#endif

namespace ml {

std::string defaultLevelsDir() {
    // An empty variable counts as unset and falls through to the built-in folder.
    if (const char* env = std::getenv("MAINLINE_LEVELS_DIR"); env && *env) return env;
    return MAINLINE_LEVELS_DIR;
}

void registerLevelScenes(SceneManager& scenes, const std::string& levelsDir) {
    for (int n = 0; n <= 11; ++n) {
        std::string name = "Level" + std::to_string(n);
        std::string file = (std::filesystem::path(levelsDir) / (name + ".json")).string();
        if (!std::filesystem::exists(file)) continue;  // a journey without a file has no scene yet
        // The path is captured by value because the lambda runs when the scene is built, after
        // this loop's locals are gone.
        scenes.add(name, [file](Scene& scene) {
            std::vector<std::string> errors;
            auto level = loadLevelFile(file, errors);
            if (!level) {
                if (Runtime* runtime = scene.builtFor())
                    for (auto& e : errors) runtime->log().info(e);
                return;
            }
            buildLevelScene(*level, scene);
        });
    }
}

std::string levelFilePath(const std::string& levelsDir, int n) {
    return (std::filesystem::path(levelsDir) / ("Level" + std::to_string(n) + ".json")).string();
}

int levelTimeLimit(const std::string& levelsDir, int n) {
    std::string file = levelFilePath(levelsDir, n);
    if (!std::filesystem::exists(file)) return -1;
    std::vector<std::string> errors;
    auto level = loadLevelFile(file, errors);
    return level ? level->timer : -1;
}

}  // namespace ml
