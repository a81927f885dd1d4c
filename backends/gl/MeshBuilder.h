#pragma once
// The shape of a MeshRenderer, built by its kind's builder from the registry
// (platform/render/MeshKindRegistry.h). Pure CPU work: no GL here, so tests can check it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshKindRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShape.h"

namespace ml::gl {

using render::Builder;
using render::Mat4;
using render::MeshData;
using render::MeshInput;
using render::MeshKind;
using render::MeshKindRegistry;
using render::Vertex;
using render::cellHash;
using render::paintColor;
using render::valueNoise;

// The kind registry with the renderer's own kinds in it (the level objects' kinds are
// registered by whoever assembles the game: registerWorldMeshKinds()).
const MeshKindRegistry& meshKinds();

class Font;
// The font that letters names the stroke capitals cannot draw (Hindi, Urdu) on name boards;
// the renderer sets it. True from lettering that met a face still being fetched (the web
// build), until the renderer has the shapes made again.
void setLetteringFont(Font* font);
Font* letteringFont();
bool letteringIncomplete();
void clearLetteringIncomplete();

// The shape for one renderer. `waypoints` are used by "rail_line" (world positions; then the
// result is in world space); other kinds are in the object's local space. `detail` 1 is the
// far level: the same outline in fewer triangles (kinds without one give their full shape).
MeshData buildMesh(const MeshRenderer& renderer, const std::vector<Vec3>& waypoints = {},
                   const std::string& objectName = {}, int detail = 0);
MeshData buildMesh(const std::string& kind, Vec3 size, const std::vector<Material>& materials,
                   const std::vector<Vec3>& waypoints = {}, const std::string& objectName = {}, int detail = 0);

// A stretch of "rail_line" whose first sleeper lies `sleeperPhase` metres along it, so that
// stretches built one by one join with even sleeper spacing. The first `leadIn` and last
// `leadOut` waypoints are the neighbouring stretches' ends: they only shape the joins.
// Where the first sleeper after waypoint `to` lies, given where it lay after `from`.
float sleeperCarry(const std::vector<Vec3>& waypoints, std::size_t from, std::size_t to, float carry);
MeshData buildTrack(Vec3 size, const std::vector<Material>& materials, const std::vector<Vec3>& waypoints,
                    float sleeperPhase, int detail = 0, std::size_t leadIn = 0, std::size_t leadOut = 0);

// A station character ("figure") in a pose: `clip` is one of the clips of docs/animations.md
// ("idle" for an unknown one), `phase` the point of its cycle, 0 to 1.
MeshData buildFigure(Vec3 size, const std::vector<Material>& materials, const std::string& clip, float phase);
// Seconds per cycle of a figure's clip; 0 for a pose that holds still.
float figureCycle(const std::string& clip);


}  // namespace ml::gl
