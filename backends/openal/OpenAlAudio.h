#pragma once
// The AudioBackend on OpenAL (OpenAL Soft natively, Web Audio under Emscripten).
// Every clip is synthesised at start-up (ClipSynth.h); sources follow the game's
// audio sources: clip, volume, pitch, loop, mute, pause.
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

private:
    OpenAlAudio() = default;
    unsigned buffer(const std::string& clipName);
    unsigned oneShotSource();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<std::string, unsigned> buffers_;  // synthesised clip name → buffer
    std::unordered_map<std::string, float> lengths_;
    std::unordered_map<const AudioSource*, unsigned> sources_;
    std::vector<unsigned> oneShots_;
    std::size_t nextOneShot_ = 0;
    std::vector<unsigned> pausedByApp_;
};

}  // namespace ml
