// The level objects' mesh kinds are registered by whoever assembles a game that draws; here,
// before the first test.
#include "world/meshes/WorldMeshKinds.h"

#include <gtest/gtest.h>

namespace {

class WorldMeshKinds : public ::testing::Environment {
public:
    void SetUp() override { ml::registerWorldMeshKinds(); }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new WorldMeshKinds);

}  // namespace
