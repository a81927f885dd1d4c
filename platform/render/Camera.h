#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

// A view of the world. The renderer draws from the enabled camera on an active
// object with the highest depth (ties: the one created last).
class Camera final : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 2000;
    float depth = 0;
    Color background{0.55f, 0.75f, 0.95f, 1};
};

// Light on an object (the sun, the train's head light).
class Light final : public Component {
public:
    enum class Kind { Directional, Spot, Point };
    Kind kind = Kind::Spot;
    Color color{1, 0.95f, 0.8f, 1};
    float intensity = 1;
    float range = 60;
    float spotAngle = 40;
    // A directional light casts the sun's shadows; off for light that stands for daylight
    // through windows (the engine shed), where the roof would shade everything inside.
    bool castsShadows = true;
};

// The soft glow around a lit signal lamp.
class Halo final : public Component {
public:
    Color color{1, 0.9f, 0.6f, 1};
    float size = 1.5f;
};

}  // namespace ml
