#pragma once
// Reaching the level scene's journey controller and HUD handler from a marker.
// Both live on "AllScripts"; an absent one reads as null and the caller skips its step.
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace ml::trackside {

template <class T>
T* ptrOf(T* p) {
    return p;
}
template <class T>
T* ptrOf(const Ref<T>& r) {
    return r.get();
}

// Only the player's own train sets off a marker (the computer trains pass them by).
inline bool isPlayerTrain(const GameObject& other) {
    return other.name() == "Train";
}

inline GamePlayManager* gamePlay() {
    return ptrOf(GamePlayManager::instance);
}
inline GeneralFunctions* hud() {
    return ptrOf(GeneralFunctions::instance);
}

// The controller found by looking up "AllScripts" in the marker's runtime (the warning and
// tunnel markers do it so).
inline GamePlayManager* gamePlayOnAllScripts(const Runtime& runtime) {
    GameObject* all = runtime.find("AllScripts");
    return all ? all->getComponent<GamePlayManager>() : nullptr;
}
inline GeneralFunctions* hudOnAllScripts(const Runtime& runtime) {
    GameObject* all = runtime.find("AllScripts");
    return all ? all->getComponent<GeneralFunctions>() : nullptr;
}

}  // namespace ml::trackside
