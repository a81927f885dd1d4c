/*
 * Keeps the playback state of one sound, which AudioSystem, a friend, moves forward. Each unpaused
 * AudioSystem::update() adds to position_ while playing_ is set and a clip is present. When a clip
 * that does not loop runs out, it clears playing_ and sets position_ back to 0.
 */
#pragma once
// An audio source as state: clip, volume, pitch, loop and whether it plays.
#include <string>

#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace ml {

class AudioSystem;

class AudioSource final : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    ClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void play();  // from the start
    void stop();
    void pause();
    void unPause();
    void playOneShot(const ClipRef& clip, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    float time() const { return position_; }

    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class AudioSystem;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    // Counted in clip time, not real time: two seconds at pitch 1.5 add 3.
    float position_ = 0;
    AudioSystem* system_ = nullptr;
};

}  // namespace ml
