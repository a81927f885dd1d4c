#pragma once
// The sources of the running scenes, the clip library and the global volume.
// A backend, when present, makes the sound; without one sounds are state only
// (and the event log still shows what played).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Math.h"

namespace ml {

class AudioSource;

enum class AudioAction { Play, Stop, Pause, Resume, OneShot, Changed };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void sourceAction(AudioSource& source, AudioAction action, const ClipRef& clip, float volume) = 0;
    virtual void sourceGone(AudioSource& source) = 0;
    virtual void playAtPoint(const ClipRef& clip, Vec3 position, float volume) = 0;
    virtual void setListenerVolume(float volume) = 0;
    virtual void setPaused(bool paused) = 0;
    // Length of a clip the backend knows (synthesised), or 0.
    virtual float clipLength(const std::string& name) const { return 0; }
    // Once a frame, after the sources were brought up to date.
    virtual void update() {}
};

class AudioSystem {
public:
    // A backend set while sources already sound (the browser's opens after the first frame
    // is drawn) is told what it missed: the volume, the pause, the clips' lengths and every
    // source playing or paused, which starts again from its beginning.
    void setBackend(AudioBackend* b);
    AudioBackend* backend() const { return backend_; }
    // A clip by name, made on first use; its length comes from the backend if it knows it.
    ClipRef clip(const std::string& name);

    void playClipAtPoint(const ClipRef& clip, Vec3 position, float volume = 1.0f);
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v);
    bool paused() const { return paused_; }
    void setPaused(bool p);

    // Advances playback positions; a clip that has run out stops.
    void update(float dt);

    // Told of every play, stop, pause and resume (the event log listens here).
    std::function<void(const AudioSource&, const std::string& action, const std::string& clip)> observer;

private:
    friend class AudioSource;
    void add(AudioSource* s) { sources_.push_back(s); }
    void remove(AudioSource* s);
    void notify(AudioSource& s, AudioAction a, const ClipRef& clip, float volume);

    AudioBackend* backend_ = nullptr;
    std::vector<AudioSource*> sources_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace ml
