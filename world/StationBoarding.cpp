/*
 * Runs one boarding as a sequence that each update picks up where the last left it: the train
 * stands, the doors open fully, doorways are assigned, the passengers walk and step in, the doors
 * shut. The marks for these stages are never reset, so a station boards once. If the train moves
 * after the doors were called, departed() ends the sequence. Doorway places are read from
 * TrainDoors once, in world space, which holds only while the train stands.
 */
#include "world/StationBoarding.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "state/GameManager.h"
#include "world/TrainDoors.h"

namespace ml {

namespace {

void play(GameObject& o, const char* clip) {
    if (auto* a = o.getComponent<Animation>(); a && !a->isPlaying(clip)) a->play(clip);
}

}  // namespace

// Before the first update walks_ is still empty, so a passenger without an entry counts as
// waiting.
int StationBoarding::waiting() const {
    int n = 0;
    for (std::size_t i = 0; i < passengers.size(); ++i)
        if (passengers[i] && (i >= walks_.size() || walks_[i].step != Step::Aboard)) ++n;
    return n;
}

void StationBoarding::update() {
    if (!train) return;
    walks_.resize(passengers.size());
    Vec3 centre = transform().position();
    float away = distance(train->transform().position(), centre);
    bool near = away < kShowWithin;
    // Those aboard are left out, or they would show again on the platform while the train is near.
    for (std::size_t i = 0; i < passengers.size(); ++i)
        if (passengers[i] && walks_[i].step != Step::Aboard && passengers[i]->activeSelf() != near)
            passengers[i]->setActive(near);
    if (!near || departed_) return;
    TrainDoors* doors = train->getComponent<TrainDoors>();
    if (!doors) return;
    const double now = runtime().time().time;

    if (!called_) {
        // With the default halfLength of 60, the train's origin must be within 100 m of the
        // station's.
        bool standing = stop && stop->hasStopped() && GameManager::speed == 0 && away < halfLength + 40;
        if (!standing) return;
        called_ = true;
        doors->open(side);
        return;
    }
    if (GameManager::speed > 0) {
        departed();
        return;
    }
    if (doors->openness() < 1) return;
    if (openedAt_ < 0) {
        openedAt_ = now;
        // Each passenger makes for the doorway nearest to where they stand.
        std::vector<Vec3> ways = doors->doorways();
        // With no doorway on this side there is nowhere to walk to, so boarding ends at once.
        if (ways.empty()) return departed();
        Vec3 out = transform().right() * static_cast<float>(side);
        for (std::size_t i = 0; i < passengers.size(); ++i) {
            if (!passengers[i]) continue;
            Vec3 p = passengers[i]->transform().position();
            Vec3 best = ways[0];
            for (Vec3 w : ways)
                if (distance(w, p) < distance(best, p)) best = w;
            walks_[i].doorway = best;
            walks_[i].kerb = best + out * 0.8f;
            walks_[i].kerb.y = centre.y + platformTop;
        }
    }
    const float dt = runtime().time().deltaTime;
    int left = 0;
    for (std::size_t i = 0; i < passengers.size(); ++i) {
        GameObject* p = passengers[i].get();
        Walk& w = walks_[i];
        if (!p || w.step == Step::Aboard) continue;
        ++left;
        if (w.step == Step::Waiting) {
            // The delay goes by index: passenger 0 sets off at once, passenger 3 after 1.8
            // seconds.
            if (now - openedAt_ < kStagger * static_cast<double>(i)) continue;
            w.step = Step::Walking;
            play(*p, "walking");
        }
        Transform& t = p->transform();
        if (w.step == Step::Walking) {
            Vec3 at = t.position(), to = w.kerb - at;
            to.y = 0;
            float d = length(to);
            if (d > 1e-3f) t.setRotation(Quat::lookRotation(to));
            // A step that would reach the kerb lands exactly on it. This also takes the case of d
            // being 0, which the division below could not.
            if (d <= kWalkSpeed * dt) {
                t.setPosition(w.kerb);
                w.step = Step::Boarding;
            } else {
                t.setPosition(at + to * (kWalkSpeed * dt / d));
            }
            continue;
        }
        // The step up and in: over half a second from the kerb to the sill and past it.
        w.boardingFor += dt;
        float k = std::min(1.0f, w.boardingFor / 0.5f);
        // The kerb is 0.8 m out from the sill, so this ends 0.32 m inside the coach, at sill
        // height.
        Vec3 in = w.doorway + (w.doorway - w.kerb) * 0.4f;
        in.y = w.doorway.y;
        t.setPosition(w.kerb + (in - w.kerb) * k);
        if (k >= 1) {
            w.step = Step::Aboard;
            p->setActive(false);
            lastAboardAt_ = now;
            --left;
        }
    }
    // Everyone aboard: the doors shut a moment after the last one, before the train leaves.
    if (left == 0 && !closed_ && now - lastAboardAt_ > 1.0) {
        doors->close();
        closed_ = true;
    }
}

// Passengers not yet aboard stay where they are, even halfway through the step in, because
// update() returns early from now on. It relies on update() having sized walks_ first.
void StationBoarding::departed() {
    departed_ = true;
    if (TrainDoors* doors = train ? train->getComponent<TrainDoors>() : nullptr) doors->close();
    for (std::size_t i = 0; i < passengers.size(); ++i)
        if (passengers[i] && walks_[i].step != Step::Aboard) play(*passengers[i], "idle");
}

}  // namespace ml
