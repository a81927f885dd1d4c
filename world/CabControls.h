#pragma once
// The driver's desk come to life: the speed gauge's needle follows the train's speed, the
// throttle and brake handles follow the controls, the wipers sweep while it rains (and park
// when it stops), and the cab camera shakes gently, more with speed (not at all while the
// player has chosen calmer motion); a crash jolts it.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace ml {

class CabControls : public Behaviour {
public:
    Ref<GameObject> needle, throttle, brake;
    std::vector<Ref<GameObject>> wipers;
    Ref<GameObject> camera;  // shaken about its resting place
    Ref<Slider> throttleSlider;
    Ref<Button> brakeButton;

    static constexpr float kGaugeTop = 200;  // km/h at the end of the dial

    void start() override;
    void update() override;

    // Degrees about the dial's axis, clockwise as the driver sees it, from straight up.
    static float needleAngle(float speed);
    // Degrees about the handle's pivot (forward positive) for a setting from 0 to 1.
    static float leverAngle(float setting);
    // Degrees from straight up (to the left positive) at a point of the sweep (whole numbers: parked).
    static float wiperAngle(double sweep);
    // The camera's offset from its rest at a time and speed.
    static Vec3 shake(double time, float speed);
    // The camera's offset a time after the train crashed: thrown forward, then a few dying knocks.
    static Vec3 jolt(double sinceHit);
    static constexpr double kJoltTime = 0.7;

private:
    std::vector<Ref<ParticleEffect>> rain_;
    Quat needleRest_, throttleRest_, brakeRest_;
    std::vector<Quat> wiperRest_;
    Vec3 cameraRest_;
    float throttleSetting_ = 0, brakeSetting_ = 0;
    double sweep_ = 0;
    double crashedAt_ = -1;
    bool raining() const;
};

}  // namespace ml
