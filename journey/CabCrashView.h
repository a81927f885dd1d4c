#pragma once
// What the driver sees of a crash from the cab: a flash over the windscreen, fire and smoke
// filling it, the struck obstacle thrown up in front of the nose and the speed read-out falling
// to 0. The camera's jolt is the cab's own (world/CabControls). The chase and other views
// keep the explosion on the engine's roof alone.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ml {

class CabCrashView : public Behaviour {
public:
    Ref<Camera> cabCamera;          // the driving view from the seat
    Ref<Image> flash;               // a full-screen image under the HUD, hidden until a crash
    Ref<Label> speedLabel;          // the HUD's speed figure
    Ref<GameObject> blastTemplate;  // the explosion copied in front of the windscreen

    static constexpr double kSpeedFall = 0.45;  // seconds the read-out takes to reach 0
    static constexpr double kFlashTime = 2.5;
    static constexpr double kFlightTime = 1.6;  // the struck obstacle's flight

    // The train hit `struck` (an obstacle, a train; null: unknown) at `speed` km/h.
    void play(int speed, GameObject* struck);
    bool playing() const { return startedAt_ >= 0; }

    // The flash's colour at a time after the hit: white-hot, then fire, then nothing.
    static Color flashColor(double t);
    // The read-out at a time after the hit, from `speed` down to 0.
    static int speedShown(int speed, double t);

    void update() override;

private:
    double startedAt_ = -1;
    int speed_ = 0;
    bool inCab_ = false;
    Ref<GameObject> struck_, blast_;
    Vec3 struckFrom_, velocity_;
    Quat struckRest_;
    int shown_ = -1;
};

}  // namespace ml
