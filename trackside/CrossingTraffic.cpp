#include "trackside/CrossingTraffic.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"

namespace ml {

namespace {
// The arms stand this far out from the crossing's middle (world/meshes/TracksideMeshes.cpp), and a
// vehicle stops a little short of them.
constexpr float kBarrier = 5.5f;
}  // namespace

float CrossingTraffic::heightAt(float out) const {
    float d = std::fabs(out);
    if (d <= deckHalf) return deckHeight;
    return roadHeight + (deckHeight - roadHeight) * std::max(0.0f, 1 - (d - deckHalf) / ramp);
}

void CrossingTraffic::start() {
    runs_.assign(vehicles.size(), Run{});
    for (std::size_t i = 0; i < vehicles.size(); ++i) place(i);
}

// Where vehicle i stands: `wait` out on its side, then moving towards and past the middle.
void CrossingTraffic::place(std::size_t i) {
    const Vehicle& v = vehicles[i];
    if (!v.body) return;
    float out = v.side * (v.wait - runs_[i].at);  // along the crossing's Z, from its middle
    Vec3 local{v.lane, heightAt(out), out};
    v.body->transform().setPosition(transform().position() + transform().rotation() * local);
}

void CrossingTraffic::update() {
    if (runs_.size() != vehicles.size()) start();
    // Open only when the arms are all the way up and no train is coming.
    const bool open = gate && gate->angle() <= 0 && !gate->closing();
    const float dt = runtime().time().deltaTime;
    if (open && !wasOpen_) {
        // The queues move off front first, one after another on each side.
        std::vector<std::size_t> order(vehicles.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return vehicles[a].wait < vehicles[b].wait; });
        int front[2] = {0, 0};
        for (std::size_t i : order) {
            if (runs_[i].state != State::Waiting) continue;
            int& n = front[vehicles[i].side > 0 ? 1 : 0];
            runs_[i].delay = headway * static_cast<float>(n++);
            runs_[i].state = State::Moving;
        }
    }
    if (!open && wasOpen_) {
        // The crossing closes: whatever has left the road comes back as new traffic, queued.
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            if (runs_[i].state != State::Gone) continue;
            runs_[i] = Run{};
            if (vehicles[i].body) vehicles[i].body->setActive(true);
            place(i);
        }
    }
    wasOpen_ = open;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        Run& r = runs_[i];
        if (r.state != State::Moving || !vehicles[i].body) continue;
        if (r.delay > 0) {
            r.delay -= dt;
            continue;
        }
        // Closing: what has not reached the barrier stops where it is; what has, clears the line.
        if (!open && r.at < vehicles[i].wait - kBarrier) {
            r.state = State::Waiting;
            r.delay = 0;
            continue;
        }
        r.at += speed * dt;
        if (r.at >= vehicles[i].wait + roadEnd) {
            r.state = State::Gone;
            vehicles[i].body->setActive(false);
            continue;
        }
        place(i);
    }
}

}  // namespace ml
