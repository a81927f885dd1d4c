#pragma once
// The AudioBackend on OpenAL (OpenAL Soft natively, Web Audio under Emscripten).
// A clip is synthesised (ClipSynth.h) when it first plays, or earlier through
// prepareNext(); sources follow the game's audio sources: clip, volume, pitch,
// loop, mute, pause.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/AudioSystem.h"

namespace ml {

class OpenAlAudio final : public AudioBackend {
public:
    // Null when no sound device opens: the game then runs with sounds as state only.
    static std::unique_ptr<OpenAlAudio> open();
    ~OpenAlAudio() override;

    void sourceAction(AudioSource& source, AudioAction action, const ClipRef& clip, float volume) override;
    void sourceGone(AudioSource& source) override;
    void playAtPoint(const ClipRef& clip, Vec3 position, float volume) override;
    void setListenerVolume(float volume) override;
    void setPaused(bool paused) override;
    float clipLength(const std::string& name) const override;

    // Synthesises one more clip not made yet whose length is at most maxSeconds, so
    // that a front end can warm the short sounds a frame at a time after start-up.
    // False once there is none left.
    bool prepareNext(float maxSeconds);
    // How many clips have been synthesised so far.
    std::size_t preparedCount() const { return buffers_.size(); }

private:
    OpenAlAudio() = default;
    unsigned buffer(const std::string& clipName);
    unsigned oneShotSource();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<std::string, unsigned> buffers_;  // synthesised clip name → buffer
    std::unordered_map<const AudioSource*, unsigned> sources_;
    std::vector<unsigned> oneShots_;
    std::size_t nextOneShot_ = 0;
    std::vector<unsigned> pausedByApp_;
};

}  // namespace ml
