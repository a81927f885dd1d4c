#pragma once
#include <functional>

#include "scenes/JourneyRoute.h"
#include "platform/SceneManager.h"

namespace ml {

// "HomeScene": home screen, country choice, garage (train choice and upgrades), level map,
// the purchase, entry-fee, not-enough-XP, rate, more-games, settings, info, exit and
// daily-reward panels; the music player, the free-XP timer and the persistent "SOUND" and
// "FBAds" objects. Object names are listed in docs/scenes.md.
// `journeyLimit`, when given, tells the time limit in seconds of journey N (from 0), or a
// negative number when unknown: the level map shows it as the journey's time. Without it the
// map shows the catalogue's journey-time text.
// `journeyRoute`, when given and it knows one, names the route of the chosen journey for the
// player's country and language; otherwise the catalogue's (India's) route shows.
using JourneyLimit = std::function<int(int)>;
void buildHomeScene(Scene& scene, const JourneyLimit& journeyLimit = {}, const JourneyRoute& journeyRoute = {});
void registerHomeScene(SceneManager& scenes, JourneyLimit journeyLimit = {}, JourneyRoute journeyRoute = {});

}  // namespace ml
