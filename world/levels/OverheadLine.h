#pragma once
// The overhead line of an electrified journey ("electrified": true): a mast every span along
// the main line with the contact wire to the next one. The masts stand on the right of the
// line, on the left where a platform, a signal or another line takes the right; in a tunnel
// the wire hangs from brackets. Every mast is a still object, so the renderer batches them.
#include "platform/Scene.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"

namespace ml::levels {

constexpr float kMastSpan = 50;      // metres between masts on straight track
constexpr float kMastOffset = 3.4f;  // a mast's distance from the track centre
constexpr float kContactWireHeight = 5.6f;

// Adds nothing unless the level is electrified. Returns the number of masts placed.
int addOverheadLine(Scene& s, const TrackNet& net, const LevelDef& level);

}  // namespace ml::levels
