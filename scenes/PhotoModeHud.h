#pragma once
// Photo mode in a level scene: the camera key on the pause panel, photo mode's own canvas
// (back, shutter, zoom, a hint) and its camera (scenery/PhotoMode).
#include "platform/Scene.h"

namespace ml {

class PhotoMode;

// `hide`: the canvases photo mode puts away; `train`: what its camera orbits.
PhotoMode* addPhotoMode(Scene& s, const std::vector<GameObject*>& hide, GameObject* train);

}  // namespace ml
