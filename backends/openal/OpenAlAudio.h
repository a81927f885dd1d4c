#pragma once
// The AudioBackend on OpenAL (OpenAL Soft natively, Web Audio under Emscripten).
// A clip is synthesised (ClipSynth.h) when it first plays, or earlier through
// prepareNext(); sources follow the game's audio sources: clip, volume, pitch,
// loop, mute, pause.
//
// The master has a clip guard: every clip's peak is known when it is made, so the sum of the
// peaks of what sounds now, each at its gain, bounds the loudest sample the mix can hold. When
// that bound passes kCeiling the whole mix is turned down just enough, and back up when the
// sounds end, so that nothing reaches past -1 dBFS however many sounds meet.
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
#ifndef __EMSCRIPTEN__
    // A device that plays into memory: render() mixes the next frames on the caller's clock
    // (the game's, in tests), in 32-bit float stereo at `rate`. Null without the extension.
    static std::unique_ptr<OpenAlAudio> openLoopback(int rate);
    // The next `frames` stereo frames of the mix, interleaved left, right.
    std::vector<float> render(int frames);
#endif
    ~OpenAlAudio() override;

    void sourceAction(AudioSource& source, AudioAction action, const ClipRef& clip, float volume) override;
    void sourceGone(AudioSource& source) override;
    void playAtPoint(const ClipRef& clip, Vec3 position, float volume) override;
    void setListenerVolume(float volume) override;
    void setPaused(bool paused) override;
    float clipLength(const std::string& name) const override;
    void update() override;

    // The loudest a mix may reach: -1 dBFS.
    static constexpr float kCeiling = 0.891f;
    // The guard's share of the master gain now (1: not turned down).
    float guardGain() const { return guard_; }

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
    // The audio over an opened device with a context of these attributes; null (the device
    // closed) when the context cannot be made current.
    static std::unique_ptr<OpenAlAudio> onDevice(void* device, const int* contextAttributes);
    unsigned buffer(const std::string& clipName);
    unsigned oneShotSource();
    // Sets the master from the player's volume and the guard over what sounds now.
    void applyGuard();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<std::string, unsigned> buffers_;  // synthesised clip name → buffer
    std::unordered_map<unsigned, float> peaks_;           // buffer → its loudest sample (0..1)
    float listenerVolume_ = 1.0f;
    float guard_ = 1.0f;
    std::unordered_map<const AudioSource*, unsigned> sources_;
    std::unordered_map<const AudioSource*, std::string> waiting_;  // source → clip to synthesise
    bool defer_ = false;
    bool appPaused_ = false;
    std::vector<unsigned> oneShots_;
    std::size_t nextOneShot_ = 0;
    std::vector<unsigned> pausedByApp_;
};

}  // namespace ml
