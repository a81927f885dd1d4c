/*
 * Hands one registry, by reference, to each mesh group's register function in turn.
 */
#include "world/meshes/WorldMeshKinds.h"

namespace ml {

// A new group needs a call here too; declaring it in the header alone still compiles but registers
// nothing.
void registerWorldMeshKinds(render::MeshKindRegistry& r) {
    meshes::registerRollingStockMeshes(r);
    meshes::registerCabMeshes(r);
    meshes::registerTracksideMeshes(r);
    meshes::registerLandMeshes(r);
    meshes::registerGarageMeshes(r);
    meshes::registerStationMeshes(r);
    meshes::registerOverheadLineMeshes(r);
    meshes::registerCountrysideMeshes(r);
}

}  // namespace ml
