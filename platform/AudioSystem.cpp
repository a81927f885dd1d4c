/*
 * Holds the registered sources, the clips by name and the global volume and pause, and passes
 * changes on to a backend if one is set. Sources report through notify, which serves the backend
 * first and the observer second. Once a frame update moves the positions on, with or without a
 * backend.
 */
#include "platform/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioSource.h"

namespace ml {

void AudioSystem::setBackend(AudioBackend* b) {
    backend_ = b;
    if (!b) return;
    for (auto& [name, c] : clips_) {
        // Clips are shared, so holders of earlier references see the new length too; 0 keeps the
        // old one.
        float len = b->clipLength(name);
        if (len > 0) c->length = len;
    }
    b->setListenerVolume(listenerVolume_);
    if (paused_) b->setPaused(true);
    for (AudioSource* s : sources_) {
        if (!s->clip || !(s->playing_ || s->paused_)) continue;
        s->position_ = 0;
        b->sourceAction(*s, AudioAction::Play, s->clip, s->volume_);
        // A paused source is sent Play first, so the backend has a started sound to pause.
        if (s->paused_) b->sourceAction(*s, AudioAction::Pause, s->clip, s->volume_);
    }
}

ClipRef AudioSystem::clip(const std::string& name) {
    // The lookup inserts an empty slot for a new name, filled just below.
    auto& slot = clips_[name];
    if (!slot) {
        slot = std::make_shared<AudioClip>();
        slot->name = name;
        if (backend_) {
            float len = backend_->clipLength(name);
            if (len > 0) slot->length = len;
        }
    }
    return slot;
}

void AudioSystem::remove(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
    if (backend_) backend_->sourceGone(*s);
}

void AudioSystem::notify(AudioSource& s, AudioAction a, const ClipRef& c, float volume) {
    if (backend_) backend_->sourceAction(s, a, c, volume);
    if (!observer) return;
    // Indexed by the action's value, so the order must match AudioAction.
    const char* names[] = {"play", "stop", "pause", "resume", "playOnce", "changed"};
    observer(s, names[static_cast<int>(a)], c ? c->name : std::string());
}

void AudioSystem::playClipAtPoint(const ClipRef& c, Vec3 position, float volume) {
    if (!c) return;
    if (backend_) backend_->playAtPoint(c, position, volume);
}

void AudioSystem::setListenerVolume(float v) {
    listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (backend_) backend_->setListenerVolume(listenerVolume_);
}

void AudioSystem::setPaused(bool p) {
    paused_ = p;
    if (backend_) backend_->setPaused(p);
}

void AudioSystem::update(float dt) {
    if (backend_) backend_->update();
    // The backend is still updated during a pause; only the positions stand still.
    if (paused_) return;
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) {
        if (!s->playing_ || !s->clip) continue;
        // A negative pitch also moves the position forward: 0.1 s at pitch -2 adds 0.2.
        s->position_ += dt * std::fabs(s->pitch_);
        if (s->position_ >= s->clip->length) {
            // Keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5. The minimum avoids a
            // division by zero length.
            if (s->loop)
                s->position_ = std::fmod(s->position_, std::max(s->clip->length, 1e-3f));
            else {
                s->playing_ = false;
                s->position_ = 0;
            }
        }
    }
}

}  // namespace ml
