#pragma once
// Life around the line, placed by the level compiler: people on the platforms, a flag
// waving by the start, a windmill turning in the fields and warning lamps blinking on tall
// masts. Each piece costs a few dozen triangles; only the moving parts are drawn on their own.
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml::levels {

// People on a station's platform, children of the station object: the platform lies on
// `side` (-1 left, +1 right) of the track, `length` long. `seed` varies the group from one
// station to the next.
void addPlatformPeople(Scene& s, GameObject& station, int side, float length, int seed);

// The flag, the windmill and the lamp masts beside the main line, clear of every line of
// `net` and of the stations.
void addLineAmbience(Scene& s, const TrackNet& net, const LevelDef& level);

}  // namespace ml::levels
