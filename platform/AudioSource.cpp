/*
 * Keeps a sound source's settings and playback state, and reports changes to the audio system it
 * joined on attach. The state changes even with no system; AudioSystem::update moves the position
 * on and ends clips that run out.
 */
#include "platform/AudioSource.h"

#include <algorithm>

#include "platform/AudioSystem.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace ml {

// Settings are copied, but playback state and system_ are not: the copy registers itself through
// its own onAttach.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), mute(o.mute), volume_(o.volume_),
      pitch_(o.pitch_) {}

AudioSource::~AudioSource() {
    if (system_) system_->remove(this);
}

void AudioSource::onAttach() {
    // Registered from the start, in a scene still being built too, with the runtime it is made for.
    Scene* scene = gameObject().scene();
    if (Runtime* runtime = scene ? scene->builtFor() : nullptr) {
        system_ = &runtime->audio();
        system_->add(this);
    }
}

void AudioSource::onDetach() {
    if (system_) system_->remove(this);
    // Cleared so that the destructor does not remove the source a second time.
    system_ = nullptr;
}

void AudioSource::play() {
    playing_ = true;
    paused_ = false;
    position_ = 0;
    if (system_) system_->notify(*this, AudioAction::Play, clip, volume_);
}

void AudioSource::stop() {
    // Read before the flags are cleared, so stopping a silent source reports nothing.
    bool was = playing_ || paused_;
    playing_ = false;
    paused_ = false;
    position_ = 0;
    if (system_ && was) system_->notify(*this, AudioAction::Stop, clip, volume_);
}

void AudioSource::pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    if (system_) system_->notify(*this, AudioAction::Pause, clip, volume_);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
    if (system_) system_->notify(*this, AudioAction::Resume, clip, volume_);
}

void AudioSource::playOneShot(const ClipRef& c, float volumeScale) {
    if (!c) return;
    // Playing state and position stay untouched; volume 0.5 with scale 0.5 goes out as 0.25.
    if (system_) system_->notify(*this, AudioAction::OneShot, c, volume_ * volumeScale);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    // Goes straight to the backend, not through notify, so the observer hears nothing of it.
    if (system_ && system_->backend()) system_->backend()->sourceAction(*this, AudioAction::Changed, clip, volume_);
}

void AudioSource::setPitch(float p) {
    if (p == pitch_) return;
    pitch_ = p;
    if (system_ && system_->backend()) system_->backend()->sourceAction(*this, AudioAction::Changed, clip, volume_);
}

}  // namespace ml
