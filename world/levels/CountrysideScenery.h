#pragma once
// The countryside along the main line, by the level's mix (CountrysideMix.h): fields with their
// banks and ditches, villages and farmsteads with their lanes, ponds and water towers, poles and
// wires beside the line, fences, brick kilns, temples, mosques and shrines, the trees of the
// landscape, cattle and goats grazing; at every level crossing its road on to the land, vehicles
// waiting at the barriers and people by them.
// Every object is one static shape, so that the renderer batches it with its neighbours. All of
// it keeps clear of the lines, stations, signals, tunnels and roads, and lays out the same for
// the same seed. `density` (0 … 1) is the share placed of the optional clutter: trees, animals,
// fences, ditches and shrines.
#include "platform/Scene.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "world/levels/SceneryRoom.h"

namespace ml::levels {

// The seed of a level's layout when its file names none: from what the level is.
unsigned levelSeed(const LevelDef& level, const TrackPath& main);

void addCountryside(Scene& s, SceneryRoom& room, const TrackNet& net, const LevelDef& level, float density);

}  // namespace ml::levels
