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

    // With deferring on, a source asked to play a clip not made yet waits for
    // prepareNext() instead of synthesising in the frame that asked (a front end that
    // calls prepareNext() once a frame keeps a long music bed out of its first frame).
    void deferSynthesis(bool on) { defer_ = on; }
    // Does one piece of synthesis: the clip of a waiting source (which then starts as
    // the game's source now stands: playing, paused or stopped), otherwise one more
    // clip not made yet whose length is at most maxSeconds, so that the short sounds
    // are ready before their first use. False when there was nothing to do.
    bool prepareNext(float maxSeconds);
    // Whether the device is playing this source now.
    bool sounding(const AudioSource& source) const;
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
    std::unordered_map<const AudioSource*, std::string> waiting_;  // source → clip to synthesise
    bool defer_ = false;
    bool appPaused_ = false;
    std::vector<unsigned> oneShots_;
    std::size_t nextOneShot_ = 0;
    std::vector<unsigned> pausedByApp_;
};

}  // namespace ml
