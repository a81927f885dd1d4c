/*
 * Plays the game's sounds through OpenAL, synthesising each clip on first need and keeping it as a
 * buffer under its resolved name. An AudioSource gets an OpenAL source of its own, while one-shots
 * share a fixed pool of voices. A play whose buffer isn't built yet may be parked in waiting_, and
 * prepareNext() later builds the clip and starts it. The listener gain is derived from whatever is
 * playing at that moment, so that the summed mix stays under a ceiling. The OpenAL calls act on
 * the current context, which onDevice() sets before anything else runs.
 */
#include "backends/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <algorithm>
#include <AL/alc.h>
#include <cmath>
#include <cstdlib>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include "backends/openal/ClipSynth.h"
#include "platform/AudioSource.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace ml {

namespace {

// The sound libraries report a missing sound card on standard error, line after line, while a
// device opens; the front end says it once in its own words instead.
class QuietStderr {
public:
    // Redirects descriptor 2 itself, not just the stderr stream, so output that bypasses this
    // program's stdio is silenced too.
    QuietStderr() {
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        saved_ = dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        // Without a saved copy there would be no way back, so stderr is then left alone.
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

#ifndef __EMSCRIPTEN__
private:
    int saved_ = -1;
#endif
};

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::open() {
    ALCdevice* dev = nullptr;
    {
        QuietStderr quiet;
        dev = alcOpenDevice(nullptr);
    }
    if (!dev) return nullptr;
    return onDevice(dev, nullptr);
}

// Takes over the device: it is closed here on failure, otherwise by the destructor.
std::unique_ptr<OpenAlAudio> OpenAlAudio::onDevice(void* device, const int* contextAttributes) {
    auto* dev = static_cast<ALCdevice*>(device);
    ALCcontext* ctx = alcCreateContext(dev, contextAttributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudio> a(new OpenAlAudio());
    a->device_ = dev;
    a->context_ = ctx;
    a->oneShots_.resize(12);
    alGenSources(static_cast<ALsizei>(a->oneShots_.size()), a->oneShots_.data());
    return a;
}

#ifndef __EMSCRIPTEN__
// Opens a device that renders into memory instead of a sound card. The attribute list is key and
// value pairs ended by a 0. Returns null when the extension or the device is unavailable.
std::unique_ptr<OpenAlAudio> OpenAlAudio::openLoopback(int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto openDevice =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openDevice) return nullptr;
    ALCdevice* dev = openDevice(nullptr);
    if (!dev) return nullptr;
    // OpenAL Soft's own limiter stays out: what is measured is the game's mix and its guard.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,            rate,            ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                            ALC_HRTF_SOFT,            ALC_FALSE,       0};
    return onDevice(dev, attrs);
}

// Returns interleaved stereo, two floats a frame: 512 frames give 1024 values. Zero or negative
// frames give an empty vector.
std::vector<float> OpenAlAudio::render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(static_cast<ALCdevice*>(device_), "alcRenderSamplesSOFT"));
    if (renderSamples && frames > 0) renderSamples(static_cast<ALCdevice*>(device_), out.data(), frames);
    return out;
}
#endif

// The order matters: OpenAL won't delete a buffer still attached to a source, nor close a device
// that still has a context.
OpenAlAudio::~OpenAlAudio() {
    for (auto& [s, id] : sources_) alDeleteSources(1, &id);
    if (!oneShots_.empty()) alDeleteSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
    for (auto& [n, b] : buffers_) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Keyed by the resolved name, so "Horn_2" and "horn" share one buffer. The clip's peak is stored
// beside it, as a fraction of full scale, for applyGuard().
unsigned OpenAlAudio::buffer(const std::string& clipName) {
    std::string name = sound::resolve(clipName);
    auto it = buffers_.find(name);
    if (it != buffers_.end()) return it->second;
    sound::Samples s = sound::synthesise(name);
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, s.data.data(), static_cast<ALsizei>(s.data.size() * sizeof(std::int16_t)), sound::kSampleRate);
    buffers_[name] = b;
    int peak = 0;
    for (std::int16_t v : s.data) peak = std::max(peak, std::abs(static_cast<int>(v)));
    peaks_[b] = static_cast<float>(peak) / 32767.0f;
    return b;
}

// Builds at most one clip a call, so the work can be spread out. Parked plays go first, whatever
// their length, then unbuilt clips no longer than maxSeconds. False means nothing is left to do
// under that limit.
bool OpenAlAudio::prepareNext(float maxSeconds) {
    if (!waiting_.empty()) {
        auto it = waiting_.begin();
        const AudioSource& src = *it->first;
        unsigned b = buffer(it->second);
        waiting_.erase(it);
        auto s = sources_.find(&src);
        // The source may have finished or been stopped while its clip waited; the buffer is kept,
        // but nothing starts.
        if (s == sources_.end() || (!src.isPlaying() && !src.isPaused())) return true;
        alSourcei(s->second, AL_BUFFER, static_cast<ALint>(b));
        alSourcePlay(s->second);
        applyGuard();
        // Started and then paused, because pausing a source that never played has no effect, and
        // Resume only acts on one in AL_PAUSED.
        if (src.isPaused()) {
            alSourcePause(s->second);
        } else if (appPaused_) {
            alSourcePause(s->second);
            pausedByApp_.push_back(s->second);
        }
        return true;
    }
    for (const std::string& name : sound::clipNames()) {
        if (buffers_.count(name) || sound::clipSeconds(name) > maxSeconds) continue;
        buffer(name);
        return true;
    }
    return false;
}

bool OpenAlAudio::sounding(const AudioSource& source) const {
    auto it = sources_.find(&source);
    if (it == sources_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlAudio::clipLength(const std::string& name) const { return sound::clipSeconds(name); }

// The search starts at nextOneShot_ and wraps: with 12 voices, after voice 11 is handed out the
// counter is 12 and the next search begins at 0.
unsigned OpenAlAudio::oneShotSource() {
    // Prefer a free voice; otherwise take the oldest.
    for (std::size_t k = 0; k < oneShots_.size(); ++k) {
        std::size_t i = (nextOneShot_ + k) % oneShots_.size();
        ALint state = 0;
        alGetSourcei(oneShots_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            nextOneShot_ = i + 1;
            return oneShots_[i];
        }
    }
    unsigned s = oneShots_[nextOneShot_++ % oneShots_.size()];
    alSourceStop(s);
    return s;
}

void OpenAlAudio::sourceAction(AudioSource& src, AudioAction action, const ClipRef& clip, float volume) {
    if (action == AudioAction::OneShot) {
        if (!clip || src.mute) return;
        unsigned s = oneShotSource();
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer(clip->name)));
        alSourcei(s, AL_LOOPING, AL_FALSE);
        alSourcef(s, AL_GAIN, volume);
        alSourcef(s, AL_PITCH, 1.0f);
        alSourcePlay(s);
        applyGuard();
        return;
    }
    auto it = sources_.find(&src);
    if (it == sources_.end()) {
        // Only Play and Changed create a source; other actions on an unknown one have nothing to
        // act on.
        if (action != AudioAction::Play && action != AudioAction::Changed) return;
        ALuint id = 0;
        alGenSources(1, &id);
        it = sources_.emplace(&src, id).first;
    }
    unsigned s = it->second;
    // Pause and Resume leave a parked play in place; prepareNext() reads the source's state when
    // the clip is ready.
    if (action == AudioAction::Play || action == AudioAction::Stop) waiting_.erase(&src);
    auto apply = [&] {
        alSourcef(s, AL_GAIN, src.mute ? 0.0f : volume);
        // OpenAL accepts only a positive pitch, hence the floor.
        alSourcef(s, AL_PITCH, src.pitch() > 0.01f ? src.pitch() : 0.01f);
        alSourcei(s, AL_LOOPING, src.loop ? AL_TRUE : AL_FALSE);
    };
    switch (action) {
    case AudioAction::Play:
        // A playing source refuses a new buffer, so it is stopped first.
        alSourceStop(s);
        if (!clip) return;
        // Set before a possible deferral, since prepareNext() attaches only the buffer.
        apply();
        if (defer_ && !buffers_.count(sound::resolve(clip->name))) {
            waiting_[&src] = clip->name;
            return;
        }
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer(clip->name)));
        alSourcePlay(s);
        break;
    case AudioAction::Stop: alSourceStop(s); break;
    case AudioAction::Pause: alSourcePause(s); break;
    case AudioAction::Resume: {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // Playing a source that is already playing would restart it from the beginning.
        if (state == AL_PAUSED) alSourcePlay(s);
        break;
    }
    case AudioAction::Changed: apply(); break;
    case AudioAction::OneShot: break;
    }
    applyGuard();
}

// Must run before the AudioSource dies: the maps are keyed by its address, and prepareNext()
// dereferences the keys of waiting_.
void OpenAlAudio::sourceGone(AudioSource& src) {
    auto it = sources_.find(&src);
    waiting_.erase(&src);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    // Otherwise setPaused(false) would play a deleted id.
    pausedByApp_.erase(std::remove(pausedByApp_.begin(), pausedByApp_.end(), it->second), pausedByApp_.end());
    alDeleteSources(1, &it->second);
    sources_.erase(it);
}

void OpenAlAudio::playAtPoint(const ClipRef& clip, Vec3, float volume) {
    // The game's listener rides with the camera and these sounds play near it: heard flat.
    if (!clip) return;
    unsigned s = oneShotSource();
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer(clip->name)));
    alSourcei(s, AL_LOOPING, AL_FALSE);
    alSourcef(s, AL_GAIN, volume);
    alSourcef(s, AL_PITCH, 1.0f);
    alSourcePlay(s);
    applyGuard();
}

void OpenAlAudio::setListenerVolume(float volume) {
    listenerVolume_ = volume < 0 ? 0 : volume;
    applyGuard();
}

// Clips that end by themselves trigger no call here, so the guard is refreshed regularly to let
// the volume recover.
void OpenAlAudio::update() { applyGuard(); }

// Sums peak times gain over the playing sources. Two clips peaking at 0.6 with gain 1 give a bound
// of 1.2 at full listener volume; if that exceeds kCeiling, the guard becomes kCeiling / 1.2,
// which scales the worst case down to exactly the ceiling.
void OpenAlAudio::applyGuard() {
    // A panned mono source gives no channel more than its own gain, so the sum bounds every channel.
    float bound = 0;
    auto add = [&](unsigned s) {
        ALint state = 0, buf = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) return;
        alGetSourcei(s, AL_BUFFER, &buf);
        auto peak = peaks_.find(static_cast<unsigned>(buf));
        if (peak == peaks_.end()) return;
        ALfloat gain = 0;
        alGetSourcef(s, AL_GAIN, &gain);
        bound += peak->second * gain;
    };
    for (auto& [src, s] : sources_) add(s);
    for (unsigned s : oneShots_) add(s);
    bound *= listenerVolume_;
    guard_ = bound > kCeiling ? kCeiling / bound : 1.0f;
    alListenerf(AL_GAIN, listenerVolume_ * guard_);
}

// Records just the sources that were playing, so those the game had paused itself stay paused when
// the app returns.
void OpenAlAudio::setPaused(bool paused) {
    appPaused_ = paused;
    if (paused) {
        pausedByApp_.clear();
        auto pauseIfPlaying = [&](unsigned s) {
            ALint state = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(s);
                pausedByApp_.push_back(s);
            }
        };
        for (auto& [src, s] : sources_) pauseIfPlaying(s);
        for (unsigned s : oneShots_) pauseIfPlaying(s);
    } else {
        for (unsigned s : pausedByApp_) alSourcePlay(s);
        pausedByApp_.clear();
    }
}

}  // namespace ml
