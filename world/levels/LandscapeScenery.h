#pragma once
// The dressing of a level's landscape, placed by the level compiler after everything else so
// that it keeps clear of the lines and of what stands beside them:
//  - towns: rows of houses, walls along the line and lamp posts;
//  - the desert: scrub and rocks, its trees dry and low; mountains: boulders and dark pines;
//    river plains: haystacks in the fields;
//  - lamps on every platform; at night they, the town's lamps and the signals glow.
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "platform/Scene.h"

namespace ml::levels {

void addLandscapeScenery(Scene& s, const TrackNet& net, const LevelDef& level);

}  // namespace ml::levels
