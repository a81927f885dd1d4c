#pragma once
// The far hills around the camera: two ridges on a ring that follows the eye, so that the land
// does not stop at a hard flat edge. Heights and colours come from the scene's Landform; the
// renderer lights the ridges and hazes them into the sky's horizon colour.
#include <vector>

#include "platform/Math.h"

namespace ml {
class Landform;
}

namespace ml::gl {

// On the unit ring: x, z the direction, y the height over the eye's level in ring radii.
// `haze` is how much of the horizon colour shows through (1 at the ridge's foot).
struct HorizonVertex {
    float x, y, z;
    float haze;
    float r, g, b;
};

class HorizonRing {
public:
    static constexpr int kSegments = 160;
    // Two ridges (the far one taller and hazier), as a triangle list.
    static std::vector<HorizonVertex> build(const Landform& land);
    // The highest a ridge of this land rises, in ring radii.
    static float peakHeight(const Landform& land);
};

}  // namespace ml::gl
