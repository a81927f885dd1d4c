#pragma once
// The level objects' mesh kinds (MeshKinds.h), each with its builder, for the renderer's
// registry. Whoever assembles a game that draws calls this once before the first frame.
#include "platform/render/MeshKindRegistry.h"

namespace ml::meshes {

void registerRollingStockMeshes(render::MeshKindRegistry& r);
void registerCabMeshes(render::MeshKindRegistry& r);
void registerTracksideMeshes(render::MeshKindRegistry& r);
void registerLandMeshes(render::MeshKindRegistry& r);
void registerGarageMeshes(render::MeshKindRegistry& r);
void registerStationMeshes(render::MeshKindRegistry& r);
void registerOverheadLineMeshes(render::MeshKindRegistry& r);
void registerCountrysideMeshes(render::MeshKindRegistry& r);

}  // namespace ml::meshes

namespace ml {

// Every group above, into `r` (the process's registry unless told).
void registerWorldMeshKinds(render::MeshKindRegistry& r = render::MeshKindRegistry::shared());

}  // namespace ml
