#include "content/GameScenes.h"

namespace ml {

// Each scene family adds itself here.
void registerGameScenes(SceneManager& scenes) { (void)scenes; }

}  // namespace ml
