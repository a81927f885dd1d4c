#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

// The light and air of a scene: the sky's colours, how strong the sun is, the ambient light,
// the fog and how bright lit lamps stand out. The renderer follows the first enabled one it
// finds; without one a scene has the midday look (the camera's background at the horizon,
// the sky mesh's colour overhead) and rain darkens it.
class Atmosphere final : public Component {
public:
    Color horizon{0.55f, 0.75f, 0.95f, 1};
    Color zenith{0.25f, 0.45f, 0.85f, 1};
    float sunStrength = 0.85f;  // times the sun light's own intensity
    float sunInSky = 1;         // how bright the sun's disc and glow show in the sky
    Color skyAmbient{0.5f, 0.57f, 0.66f, 1};
    Color groundAmbient{0.30f, 0.28f, 0.24f, 1};
    float fogStart = 160, fogEnd = 1400;  // metres from the eye
    float cloudCover = 0.25f;             // 0 clear … 1 overcast
    float stars = 0;                      // 0 none … 1 a clear night sky
    float glow = 1.25f;                   // brightness of self-lit parts (lit lamps, windows)
};

}  // namespace ml
