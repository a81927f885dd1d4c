#pragma once
#include "platform/SceneManager.h"

namespace ml {

// Registers every scene of the game: "HomeScene", "Loading" and the level scenes.
void registerGameScenes(SceneManager& scenes);

}  // namespace ml
