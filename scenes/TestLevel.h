#pragma once
// "TestLevel": a short level built in code, for trying the journey without level
// files. A straight line of 900 units along +z with, in order: a computer train
// start point (z 15), a speed board "120" (z 30), a computer train on the next
// line that clears the player's signal as it passes its "SignalOn" marker, the
// signal (z 400), a speed board "50" (z 420), a station where the train must stop (z 600, with its own view)
// and the end point "TrainEndPoint" (z 900). Time limit 120 s.
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace ml {

inline constexpr const char* kTestLevelScene = "TestLevel";
inline constexpr int kTestLevelTimer = 120;
inline constexpr float kTestLevelSignalZ = 400;
inline constexpr float kTestLevelStationZ = 600;
inline constexpr float kTestLevelEndZ = 900;

void buildTestLevel(Scene& scene);
// Registers the scene under kTestLevelScene.
void registerTestLevel(SceneManager& scenes);

}  // namespace ml
