#pragma once
#include "platform/SceneManager.h"

namespace ml {

// "HomeScene": home screen, country choice, garage (train choice and upgrades), level map,
// the purchase, entry-fee, not-enough-XP, rate, more-games, settings, info, exit and
// daily-reward panels; the music player, the free-XP timer and the persistent "SOUND" and
// "FBAds" objects. Object names are listed in docs/scenes.md.
void buildHomeScene(Scene& scene);
void registerHomeScene(SceneManager& scenes);

}  // namespace ml
