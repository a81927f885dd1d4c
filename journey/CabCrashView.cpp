#include "journey/CabCrashView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Runtime.h"
#include "platform/render/Animation.h"

namespace ml {

namespace {

constexpr float kGravity = 9.8f;

Color lerp(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

}  // namespace

Color CabCrashView::flashColor(double t) {
    // White-hot, then fire, then the smoke that hangs over the glass and thins away.
    const Color white{1.0f, 0.95f, 0.82f, 0.92f}, fire{0.95f, 0.42f, 0.08f, 0.6f}, smoke{0.16f, 0.14f, 0.13f, 0.62f},
        gone{0.16f, 0.14f, 0.13f, 0};
    if (t < 0 || t >= kFlashTime) return gone;
    if (t < 0.12) return white;
    if (t < 0.4) return lerp(white, fire, static_cast<float>((t - 0.12) / 0.28));
    if (t < 0.9) return lerp(fire, smoke, static_cast<float>((t - 0.4) / 0.5));
    if (t < 1.6) return smoke;
    return lerp(smoke, gone, static_cast<float>((t - 1.6) / (kFlashTime - 1.6)));
}

int CabCrashView::speedShown(int speed, double t) {
    if (t >= kSpeedFall || speed <= 0) return 0;
    double k = std::max(0.0, t) / kSpeedFall;
    return static_cast<int>(std::ceil(speed * (1 - k) * (1 - k)));
}

void CabCrashView::play(int speed, GameObject* struck) {
    if (playing()) return;
    startedAt_ = runtime().time().time;
    speed_ = std::max(0, speed);
    inCab_ = cabCamera && cabCamera->enabled && cabCamera->gameObject().activeInHierarchy();
    if (inCab_) {
        // Fire and smoke where the nose met the obstacle, low enough that the burst rises
        // across the glass.
        if (blastTemplate) {
            const Transform& eye = cabCamera->transform();
            Vec3 at = eye.position() + eye.forward() * 3.0f - eye.up() * 2.6f;
            GameObject& made = runtime().instantiate(*blastTemplate, at, eye.rotation());
            made.setName("cabBlast");  // the roof's copy keeps its own name and its one second
            made.setActive(true);
            if (auto* fx = made.getComponent<ParticleEffect>()) fx->play();
            blast_ = &made;
            runtime().destroy(made, 4.5);
        }
        if (flash) {
            flash->color = flashColor(0);
            flash->gameObject().setActive(true);
        }
    }
    // A loose obstacle is thrown up and ahead over the nose; a train it hit stays where it is.
    if (struck && struck->name() == "Obstruct") {
        struck_ = struck;
        struckFrom_ = struck->transform().position();
        struckRest_ = struck->transform().rotation();
        float kmh = static_cast<float>(std::max(speed_, 20));
        Vec3 ahead = struck->transform().position() - (cabCamera ? cabCamera->transform().position() : struckFrom_);
        ahead.y = 0;
        float len = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
        ahead = len > 0.01f ? ahead * (1 / len) : Vec3{0, 0, 1};
        // Up over the nose and off to the right of the line, out of the driver's face.
        Vec3 right{ahead.z, 0, -ahead.x};
        velocity_ = ahead * (kmh / 3.6f * 0.45f) + right * 4.0f + Vec3{0, 8.0f, 0};
    }
    update();
}

void CabCrashView::update() {
    if (!playing()) return;
    double t = runtime().time().time - startedAt_;
    int shown = speedShown(speed_, t);
    if (shown != shown_ && speedLabel) speedLabel->setText(std::to_string(shown));
    shown_ = shown;
    if (flash && flash->gameObject().activeSelf()) {
        flash->color = flashColor(t);
        if (t >= kFlashTime) flash->gameObject().setActive(false);
    }
    if (struck_ && t <= kFlightTime) {
        float s = static_cast<float>(t);
        Vec3 p = struckFrom_ + velocity_ * s - Vec3{0, 0.5f * kGravity * s * s, 0};
        p.y = std::max(p.y, struckFrom_.y);
        struck_->transform().setPosition(p);
        struck_->transform().setRotation(struckRest_ * Quat::euler(-260 * s, 90 * s, 40 * s));
    }
}

}  // namespace ml
