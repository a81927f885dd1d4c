/*
 * Turns the state of the drive into poses for the desk parts and the cab camera. start() records
 * each part's resting rotation or position, and update() applies every frame's angle or offset to
 * that rest rather than to the previous pose, so nothing drifts. The static functions are pure
 * mappings from speed, setting, sweep or time; the eased settings, the sweep and the crash time
 * carry over between frames.
 */
#include "world/CabControls.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "state/ComfortSettings.h"
#include "state/GameManager.h"

namespace ml {

namespace {

constexpr float kSweepsPerSecond = 0.8f;
// A handle's full travel from 0 to 1 therefore takes at least a quarter of a second.
constexpr float kHandleSpeed = 4;  // settings per second a handle moves at most

// Lands exactly on the target once it is within one step, so a handle never overshoots. The step
// must not be negative, or the clamp's bounds would cross.
float approach(float from, float to, float step) {
    return from + std::clamp(to - from, -step, step);
}

}  // namespace

// Standing still gives -135, 100 km/h gives 0 and 200 km/h or more gives 135.
float CabControls::needleAngle(float speed) {
    return -135 + 270 * std::clamp(speed / kGaugeTop, 0.0f, 1.0f);
}

float CabControls::leverAngle(float setting) {
    return -30 + 60 * std::clamp(setting, 0.0f, 1.0f);
}

float CabControls::wiperAngle(double sweep) {
    // Parked lying to the left; each sweep goes over to the right and back.
    double f = sweep - std::floor(sweep);
    // The cosine makes the blade slow down at both ends: 86 degrees when f is 0, -64 when f is
    // 0.5.
    return static_cast<float>(86 - 150 * (0.5 - 0.5 * std::cos(2 * kPi * f)));
}

Vec3 CabControls::shake(double time, float speed) {
    float k = std::clamp(speed / 180.0f, 0.0f, 1.0f);
    // The amplitude below has a floor of 0.004, so without this return a standing train would
    // still sway.
    if (k <= 0) return {};
    auto wave = [&](double hz, double phase) { return static_cast<float>(std::sin(2 * kPi * hz * time + phase)); };
    float a = 0.004f + 0.008f * k;
    return {a * 0.6f * (wave(1.3, 0.4) * 0.7f + wave(3.7, 1.1) * 0.3f),
            a * (wave(2.1, 0) * 0.6f + wave(5.3, 2.0) * 0.4f) * k, 0};
}

Vec3 CabControls::jolt(double sinceHit) {
    if (sinceHit < 0 || sinceHit >= kJoltTime) return {};
    float t = static_cast<float>(sinceHit), fade = 1 - t / static_cast<float>(kJoltTime);
    float knock = std::sin(2 * kPi * 9 * t) * fade * fade;
    // The exponential is the forward throw, 0.22 at the moment of impact; the knocks start from
    // zero and fade out by kJoltTime.
    return {0.05f * knock, -0.09f * std::fabs(knock) + 0.03f * knock, 0.22f * std::exp(-9 * t) - 0.04f * knock};
}

void CabControls::start() {
    if (Scene* scene = gameObject().scene())
        for (auto& obj : scene->objects())
            for (ParticleEffect* p : obj->getComponents<ParticleEffect>())
                if (p->kind == "rain") rain_.emplace_back(p);
    if (!throttleSlider)
        if (GameObject* o = runtime().findAny("speedUpSlider")) throttleSlider = o->getComponent<Slider>();
    if (!brakeButton)
        if (GameObject* o = runtime().findAny("BreakClicked")) brakeButton = o->getComponent<Button>();
    if (needle) needleRest_ = needle->transform().localRotation;
    if (throttle) throttleRest_ = throttle->transform().localRotation;
    if (brake) brakeRest_ = brake->transform().localRotation;
    // An empty wiper still gets an entry, which keeps both lists matched by index in update().
    for (auto& w : wipers) wiperRest_.push_back(w ? w->transform().localRotation : Quat{});
    if (camera) cameraRest_ = camera->transform().localPosition;
}

bool CabControls::raining() const {
    for (const auto& r : rain_)
        if (r && r->isPlaying() && r->gameObject().activeInHierarchy()) return true;
    return false;
}

void CabControls::update() {
    float dt = static_cast<float>(runtime().time().deltaTime);
    float speed = static_cast<float>(GameManager::speed);
    if (needle) needle->transform().localRotation = needleRest_ * Quat::euler(0, 0, -needleAngle(speed));

    float wantThrottle = throttleSlider ? throttleSlider->normalizedValue() : 0;
    bool braking = (brakeButton && brakeButton->isPressed()) || runtime().input().getKey(Key::Down);
    throttleSetting_ = approach(throttleSetting_, wantThrottle, kHandleSpeed * dt);
    brakeSetting_ = approach(brakeSetting_, braking ? 1.0f : 0.0f, kHandleSpeed * dt);
    if (throttle) throttle->transform().localRotation = throttleRest_ * Quat::euler(leverAngle(throttleSetting_), 0, 0);
    if (brake) brake->transform().localRotation = brakeRest_ * Quat::euler(leverAngle(brakeSetting_), 0, 0);

    // A sweep under way is finished after the rain stops, so the wipers always park.
    if (raining() || sweep_ != std::floor(sweep_)) {
        double next = sweep_ + kSweepsPerSecond * dt;
        // Once the rain is over, a step that crosses a whole number stops on it: 2.95 going to
        // 3.01 becomes 3.0, which ends the sweeping.
        sweep_ = !raining() && std::floor(next) > std::floor(sweep_) ? std::floor(next) : next;
    }
    for (std::size_t i = 0; i < wipers.size() && i < wiperRest_.size(); ++i)
        if (wipers[i]) wipers[i]->transform().localRotation = wiperRest_[i] * Quat::euler(0, 0, -wiperAngle(sweep_));

    // With calmer motion the cab rides steady.
    double now = runtime().time().time;
    // Latched on the first frame that sees the crash, so the jolt's clock starts once.
    if (crashedAt_ < 0 && GameManager::isGameOver && GameManager::failReason == "Train Crash") crashedAt_ = now;
    Vec3 offset = ComfortSettings::reducedMotion()
                      ? Vec3{}
                      : shake(now, speed) + (crashedAt_ < 0 ? Vec3{} : jolt(now - crashedAt_));
    if (camera) camera->transform().localPosition = cameraRest_ + offset;
}

}  // namespace ml
