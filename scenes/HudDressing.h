#pragma once
// What a level's HUD carries besides its own widgets: the ad wrapper "FBAds" (the persistent
// one survives, a copy removes itself), the double-XP offer's reward, the steering slider
// "LFT_RGT" above the turn buttons and the picture of the train being driven "Train_Img".
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {

void dressLevelHud(Scene& s, GameObject& hudCanvas);

}  // namespace ml
