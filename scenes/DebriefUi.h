#pragma once
// The journey's details panel "debriefPanel" of a level scene (menus/Debrief_Dialog.h) over the
// failure and completion panels, and the wiring of their "debriefBtn" keys to it.
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {

// Builds the panel under `panelRoot` (the root of the end panels, so that it draws over them)
// and wires every "debriefBtn" under it, and the panel's own "debriefCloseBtn".
void buildDebrief(Scene& scene, GameObject& panelRoot);

}  // namespace ml
