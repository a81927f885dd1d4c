#pragma once
// Level scenes from level files: "Level0" … "Level11" from levels/Level<N>.json.
#include <string>

#include "platform/SceneManager.h"

namespace ml {

// The folder of the level files: MAINLINE_LEVELS_DIR from the environment when
// set, otherwise the source tree's levels/ as built in.
std::string defaultLevelsDir();

// Registers "Level0" … "Level11". Each file is read when its scene is built, so an
// edited file takes effect on the next load; a file that is missing or invalid
// builds an empty scene and writes its messages to the diagnostic log.
void registerLevelScenes(SceneManager& scenes, const std::string& levelsDir);

// The time limit in seconds of journey N (from 0) as its file in `levelsDir` sets it, or -1
// when the file is missing or invalid.
int levelTimeLimit(const std::string& levelsDir, int n);
// The file of journey N in `levelsDir`.
std::string levelFilePath(const std::string& levelsDir, int n);

}  // namespace ml
