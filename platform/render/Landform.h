#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

// What the land around the line is like, on the scene's "Ground" object: the colours of the
// generated terrain and how far and how high its hills rise. The defaults are the green plain.
class Landform final : public Component {
public:
    Color grassA{0.36f, 0.55f, 0.24f, 1}, grassB{0.47f, 0.58f, 0.26f, 1};
    Color dry{0.60f, 0.55f, 0.35f, 1};   // patches of dry ground
    Color rock{0.55f, 0.53f, 0.50f, 1};  // high slopes
    Color bed{0.42f, 0.45f, 0.27f, 1};   // the strip under the ballast
    Color snow{0.93f, 0.94f, 0.97f, 1};
    float dryShare = 0.22f;  // part of the land in dry patches (0 … 1)
    float hillsFrom = 250;   // metres from the nearest track where hills begin to rise
    float hillHeight = 70;   // their greatest height
    float rockFrom = 25;     // height over the line where bare rock shows
    float snowFrom = 1e9f;   // height over the line where snow lies
    float roll = 1;          // how much the near land rolls
    bool fields = false;     // a patchwork of fields beyond the banks
};

}  // namespace ml
