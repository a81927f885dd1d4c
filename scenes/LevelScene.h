#pragma once
// A level scene from a valid level: its world (world/levels/LevelCompiler.h), then the level
// HUD, the route-progress card and the controllers' references to the HUD.
#include "platform/Scene.h"
#include "world/levels/LevelFile.h"

namespace ml {

void buildLevelScene(const LevelDef& level, Scene& scene);

}  // namespace ml
