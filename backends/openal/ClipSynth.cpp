// Sound synthesis. Sections: helpers · effects · jingles · music · names.
#include "backends/openal/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace ml::sound {

namespace {

constexpr float kTau = 6.28318530718f;

// Work buffer that starts silent, so sounds can be added into it one over another. Its length is
// cut to whole samples by the same expression as in plain(), and the two must stay alike.
struct Buf {
    std::vector<float> s;
    explicit Buf(float seconds) : s(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}
    std::size_t n() const { return s.size(); }
};

// Deterministic noise.
struct Noise {
    // The fixed seed gives each clip the same samples on every run. It must not be zero, because
    // these shifts would then yield zero for ever.
    std::uint32_t state = 0x12345678u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the low 24 bits to the range from -1 up to just under 1: 0 gives -1 and 0x800000
        // gives 0.
        return static_cast<float>(state & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
    }
};

// Note 69 is 440 Hz and every 12 notes double the frequency, so 81 gives 880 Hz. Fractions of a
// note work too.
float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// A soft note: a few sine partials under an attack-decay envelope.
void note(Buf& b, float start, float dur, float freq, float gain, float brightness = 0.3f, float attack = 0.01f, float release = 0.15f) {
    std::size_t i0 = static_cast<std::size_t>(start * kSampleRate);
    std::size_t len = static_cast<std::size_t>((dur + release) * kSampleRate);
    // A note that runs past the end of the buffer is cut there, not wrapped round.
    for (std::size_t i = 0; i < len && i0 + i < b.n(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // Linear rise over attack, exponential decay until dur, then a linear fade to zero over
        // release that starts from the level reached at dur, so the joins do not jump. With dur
        // 0.16 and attack 0.01 that level is exp(-2.34), about 0.1. The floor of 0.05 slows the
        // decay of very short notes.
        float env = t < attack ? t / attack : t < dur ? std::exp(-(t - attack) * 2.5f / std::max(dur, 0.05f)) : std::exp(-(dur - attack) * 2.5f / std::max(dur, 0.05f)) * std::max(0.0f, 1 - (t - dur) / release);
        float ph = kTau * freq * t;
        // brightness sets the overtones: 0.3 gives the second partial 0.15 and the third 0.075,
        // and 0 leaves a pure sine.
        float v = std::sin(ph) + brightness * 0.5f * std::sin(2 * ph) + brightness * 0.25f * std::sin(3 * ph);
        b.s[i0 + i] += v * env * gain;
    }
}

// A pad chord with a slow swell, for the music beds.
void pad(Buf& b, float start, float dur, std::initializer_list<float> notes, float gain) {
    std::size_t i0 = static_cast<std::size_t>(start * kSampleRate);
    std::size_t len = static_cast<std::size_t>(dur * kSampleRate);
    for (std::size_t i = 0; i < len && i0 + i < b.n(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // Swells for 0.4 s and fades for the last 0.4 s. A pad of 1 s is at full level from 0.4 to
        // 0.6 s; one shorter than 0.8 s does not reach it.
        float env = std::min(1.0f, t / 0.4f) * std::min(1.0f, (dur - t) / 0.4f);
        float v = 0;
        for (float nn : notes) {
            float f = midi(nn);
            // The second sine is 0.3% sharp and beats slowly against the first: at 440 Hz they are
            // 1.32 Hz apart.
            v += std::sin(kTau * f * t) + 0.3f * std::sin(kTau * f * 1.003f * t + 1.0f);
        }
        // Dividing by the number of notes keeps large chords from being louder than small ones;
        // the list must not be empty.
        b.s[i0 + i] += v * env * gain / static_cast<float>(notes.size());
    }
}

void lowpass(Buf& b, float cutoff) {
    float rc = 1.0f / (kTau * cutoff), dt = 1.0f / kSampleRate, a = dt / (rc + dt), y = 0;
    // One-pole filter: y moves the fraction a of the way towards each sample, and a lower cutoff
    // makes a smaller. The output starts from silence, y being 0.
    for (float& v : b.s) v = y = y + a * (v - y);
}

void fadeEdges(Buf& b, float in, float out) {
    // Each fade is limited to the buffer's length below. A fade of zero length skips its loop, so
    // nothing is divided by zero, and with a fade-out the very last sample becomes 0.
    std::size_t ni = static_cast<std::size_t>(in * kSampleRate), no = static_cast<std::size_t>(out * kSampleRate);
    for (std::size_t i = 0; i < std::min(ni, b.n()); ++i) b.s[i] *= static_cast<float>(i) / ni;
    for (std::size_t i = 0; i < std::min(no, b.n()); ++i) b.s[b.n() - 1 - i] *= static_cast<float>(i) / no;
}

// Evens out the loud and the quiet moments: a gain that rides a smoothed envelope (looking
// ahead over its attack, so that no note's onset slips past it), then a soft knee on what is
// left. A bed of soft notes then keeps a steady level under the train instead of living on
// its peaks.
void compress(Buf& b, float threshold, float ratio) {
    float peak = 1e-6f;
    for (float v : b.s) peak = std::max(peak, std::fabs(v));
    const std::size_t ahead = static_cast<std::size_t>(0.01f * kSampleRate);
    const float release = 1 - std::exp(-1.0f / (0.3f * kSampleRate));
    std::vector<float> env(b.n());
    float e = 0;
    for (std::size_t i = b.n(); i-- > 0;) {  // backwards: the envelope rises before a note does
        float level = std::fabs(b.s[i]) / peak;
        e = level > e ? level : e + (level - e) / static_cast<float>(ahead);
        env[i] = e;
    }
    e = 0;
    for (std::size_t i = 0; i < b.n(); ++i) {
        e = env[i] > e ? env[i] : e + release * (env[i] - e);
        if (e > threshold) b.s[i] *= std::pow(threshold / e, 1 - 1 / ratio);
        b.s[i] = std::tanh(1.5f * b.s[i] / peak);
    }
}

// A soft clip, driven by `drive` at the buffer's peak.
void saturate(Buf& b, float drive) {
    float peak = 1e-6f;
    for (float v : b.s) peak = std::max(peak, std::fabs(v));
    for (float& v : b.s) v = std::tanh(drive * v / peak);
}

// A two-pole band-pass around `centre` (a formant or a speaker's band).
void resonate(const std::vector<float>& in, std::vector<float>& out, float centre, float width) {
    float r = std::exp(-kTau * width / kSampleRate), c = 2 * r * std::cos(kTau * centre / kSampleRate);
    float y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        float y = (1 - r) * in[i] + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        out[i] += y;
    }
}

// Makes a loop seamless by cross-fading its tail into its head.
void loopable(Buf& b, float overlap) {
    // Capped at half the buffer, so that the head and the tail cannot be the same samples.
    std::size_t ov = std::min(b.n() / 2, static_cast<std::size_t>(overlap * kSampleRate));
    std::size_t keep = b.n() - ov;
    for (std::size_t i = 0; i < ov; ++i) {
        float t = static_cast<float>(i) / ov;
        // At i = 0 the result is wholly the sample at keep, the one that used to follow the last
        // sample kept, so playback runs on smoothly when it wraps. By the end of the overlap the
        // original head is back.
        b.s[i] = b.s[i] * t + b.s[keep + i] * (1 - t);
    }
    // The tail now lives in the head and is cut off: 2.2 s with an overlap of 0.2 leaves a loop of
    // 2 s.
    b.s.resize(keep);
}

Samples finish(Buf& b, float peak = 0.7f) {
    // The loudest sample is scaled to peak, so the generators need not watch their own level. The
    // tiny starting value prevents a division by zero on a silent buffer.
    float m = 1e-6f;
    for (float v : b.s) m = std::max(m, std::fabs(v));
    float k = peak / m;
    Samples out;
    out.data.reserve(b.n());
    // The clamp keeps a peak above 1 from overflowing 16 bits. A peak of 0.7 ends near 22936.
    for (float v : b.s) out.data.push_back(static_cast<std::int16_t>(std::clamp(v * k, -1.0f, 1.0f) * 32767));
    return out;
}

// ---------------------------------------------------------------------------
// Effects

Samples trainRun() {
    // A diesel idling under load: a low firing note, its harmonics, and soft mechanical rumble.
    // Loops every 2 s; the source's pitch speeds it up with the train.
    Buf b(2.2f);
    Noise nz;
    float lp = 0;
    for (std::size_t i = 0; i < b.n(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float f = 48;
        float firing = 0.5f + 0.5f * std::sin(kTau * 6 * t);  // six beats a second
        float v = 0.6f * std::sin(kTau * f * t) + 0.35f * std::sin(kTau * 2 * f * t + 0.5f) + 0.18f * std::sin(kTau * 3.02f * f * t);
        lp += 0.04f * (nz.next() - lp);
        v = v * (0.7f + 0.3f * firing) + lp * 1.2f * (0.5f + 0.5f * firing);
        // Rail joints: a soft double click each second.
        float ph = std::fmod(t, 1.0f);
        for (float at : {0.0f, 0.12f})
            if (ph >= at && ph < at + 0.03f) v += 0.5f * std::sin(kTau * 180 * (ph - at)) * (1 - (ph - at) / 0.03f);
        b.s[i] = v;
    }
    lowpass(b, 900);
    compress(b, 0.5f, 3);  // rail joints a little softer against the beat
    loopable(b, 0.2f);
    // Under the music and the signals rather than over them (docs/sounds.md has the mix).
    return finish(b, 0.3f);
}

Samples horn() {
    // A two-tone air horn chord, warm rather than shrill.
    Buf b(1.7f);
    float freqs[] = {311.1f, 370.0f, 466.2f};
    for (std::size_t i = 0; i < b.n(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float env = std::min(1.0f, t / 0.06f) * std::min(1.0f, (1.7f - t) / 0.25f);
        float v = 0;
        for (float f : freqs) {
            float ph = kTau * f * t * (1 + 0.002f * std::sin(kTau * 5 * t));
            v += std::sin(ph) + 0.45f * std::sin(2 * ph) + 0.2f * std::sin(3 * ph) + 0.1f * std::sin(4 * ph);
        }
        b.s[i] = v * env;
    }
    lowpass(b, 2500);
    return finish(b, 0.5f);
}

Samples brake() {
    // The brake biting: air rushing from the brake pipe and the blocks grinding on the wheels,
    // with a squeal that wavers as the wheels slow. Loud enough to stand over the running train.
    Buf b(1.8f);
    Noise nz;
    float lp = 0, grind = 0;
    for (std::size_t i = 0; i < b.n(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float x = nz.next();
        lp += 0.35f * (x - lp);
        grind += 0.08f * (x - grind);
        float hiss = (x - lp) * std::min(1.0f, t / 0.03f) * std::exp(-t * 2.2f);
        float bite = std::min(1.0f, t / 0.08f) * std::exp(-t * 0.9f);
        float wheel = 2100 - 250 * t + 40 * std::sin(kTau * 3 * t);
        float squeal = (std::sin(kTau * wheel * t) + 0.4f * std::sin(kTau * 1.51f * wheel * t)) *
                       (0.7f + 0.3f * std::sin(kTau * 7 * t)) * bite;
        b.s[i] = 0.6f * hiss + 1.0f * grind * bite + 0.8f * squeal;
    }
    compress(b, 0.12f, 10);  // its level held through the bite, not spent on the first crack
    saturate(b, 2.5f);       // and the grinding's spikes rounded off: more of it heard for its peak
    fadeEdges(b, 0.002f, 0.3f);
    return finish(b, 0.4f);
}

Samples click() {
    Buf b(0.07f);
    // Both notes ring out inside the buffer: 0.03 + 0.03 s of 0.07 for this one, less for the
    // octave below.
    note(b, 0, 0.03f, 1400, 1.0f, 0.1f, 0.002f, 0.03f);
    note(b, 0, 0.02f, 700, 0.5f, 0.0f, 0.002f, 0.02f);
    return finish(b, 0.5f);
}

Samples alert() {
    Buf b(0.45f);
    note(b, 0.0f, 0.12f, midi(81), 1, 0.2f);
    note(b, 0.16f, 0.16f, midi(76), 1, 0.2f);
    return finish(b, 0.55f);
}

Samples countdownBeep() {
    Buf b(0.3f);
    note(b, 0, 0.14f, midi(84), 1, 0.15f, 0.005f, 0.1f);
    return finish(b, 0.55f);
}

Samples explosion() {
    // A blast that carries on a phone's speaker, not only on a subwoofer: a crack of bright
    // noise, a thump whose overtones reach the mid range, a roar of noise that dies over a
    // second, and rumbling debris with falling pieces until the end.
    Buf b(2.6f);
    // The pieces have a generator of their own, so changing how the blast draws its noise does not
    // move or retune them.
    Noise nz, pieces;
    float bright = 0, body = 0, low = 0;
    for (std::size_t i = 0; i < b.n(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float x = nz.next();
        // Three low-passes over the same noise split it into bright, middle and deep layers, each
        // with its own speed of decay below. The crack is down to about a tenth after 0.25 s,
        // while the rumble lasts to the end.
        bright += 0.45f * (x - bright);
        body += 0.12f * (x - body);
        low += 0.03f * (x - low);
        float crack = bright * std::exp(-t * 9.0f) * 0.6f;
        // tanh flattens the sine's peaks, which adds the overtones. The factor on t falls from 110
        // to 62 at 0.8 s and stays there; without the limit it would go on down past zero.
        float thump =
            std::tanh(2.5f * std::sin(kTau * (110 - 60 * std::min(t, 0.8f)) * t)) * std::exp(-t * 4.0f) * 0.7f;
        float roar = body * std::exp(-t * 1.8f) * 2.6f;
        float rumble = low * std::exp(-t * 0.9f) * (0.75f + 0.25f * std::sin(kTau * 2.7f * t)) * 4.5f;
        // A rise of 4 ms keeps the start from clicking.
        b.s[i] = (crack + thump + roar + rumble) * std::min(1.0f, t / 0.004f);
    }
    // Falling pieces: short knocks, thinning out.
    for (int k = 0; k < 26; ++k) {
        // The draw is mapped to 0..1 and the pieces land between 0.25 and 2.15 s. The power above
        // 1 crowds them towards the start: a draw of 0.5 becomes 0.38 and lands at about 0.97 s.
        float at = 0.25f + 1.9f * std::pow(pieces.next() * 0.5f + 0.5f, 1.4f);
        note(b, at, 0.03f, 180 + 260 * (pieces.next() * 0.5f + 0.5f), 0.22f * std::exp(-at * 0.8f), 0.9f, 0.002f,
             0.05f);
    }
    // Squeezed, so that the roar stays loud after the first crack.
    float m = 1e-6f;
    for (float v : b.s) m = std::max(m, std::fabs(v));
    // Dividing by m makes the squeeze the same whatever the level was. The peak becomes tanh(3),
    // about 0.995, and a sample at a third of it becomes tanh(1), about 0.76.
    for (float& v : b.s) v = std::tanh(3.0f * v / m);
    // Comes after the squeeze, which would otherwise lift the fading tail again.
    fadeEdges(b, 0.002f, 0.35f);
    return finish(b, 0.9f);
}

Samples rain() {
    // Soft pink-ish noise with scattered droplets; loops.
    Buf b(4.3f);
    Noise nz;
    float lp = 0, lp2 = 0;
    for (std::size_t i = 0; i < b.n(); ++i) {
        float x = nz.next();
        lp += 0.25f * (x - lp);
        lp2 += 0.05f * (x - lp2);
        // Adds a light hiss to a deeper wash, both filtered from the same noise.
        b.s[i] = lp * 0.5f + lp2 * 0.8f;
    }
    Noise drops;
    for (int k = 0; k < 160; ++k) {
        // Drops start within the first 4 s, the length that loopable() leaves of the 4.3 s. The
        // last 0.3 s serves as the tail to fold in.
        float at = (drops.next() * 0.5f + 0.5f) * 4.0f;
        note(b, at, 0.01f, 2500 + 1500 * drops.next(), 0.08f, 0, 0.001f, 0.02f);
    }
    loopable(b, 0.3f);
    return finish(b, 0.45f);
}

Samples loading() {
    // A gentle rising shimmer.
    Buf b(1.1f);
    float notes[] = {72, 76, 79, 84};
    // The notes overlap: they start 0.12 s apart but last longer. The last one ends at 0.36 + 0.35
    // + 0.3 = 1.01 s, inside the 1.1 s buffer.
    for (int i = 0; i < 4; ++i) note(b, i * 0.12f, 0.35f, midi(notes[i]), 0.6f, 0.1f, 0.02f, 0.3f);
    return finish(b, 0.45f);
}

Samples blip() {
    Buf b(0.18f);
    note(b, 0, 0.08f, midi(79), 1, 0.1f, 0.005f, 0.08f);
    return finish(b, 0.4f);
}

// ---------------------------------------------------------------------------
// Station and signal

// A struck bell: inharmonic partials, the high ones dying first.
void bell(Buf& b, float start, float freq, float gain, float ring) {
    const float partials[][3] = {{1, 1, 1}, {2.0f, 0.5f, 1.6f}, {2.76f, 0.35f, 2.4f}, {5.4f, 0.12f, 4}};
    std::size_t i0 = static_cast<std::size_t>(start * kSampleRate);
    for (std::size_t i = 0; i0 + i < b.n(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float v = 0;
        for (auto& p : partials) v += p[1] * std::sin(kTau * freq * p[0] * t) * std::exp(-t * p[2] / ring);
        b.s[i0 + i] += v * gain * std::min(1.0f, t / 0.002f);
    }
}

Samples stationChime() {
    // The platform's arrival chime: three bells falling through a major chord.
    Buf b(2.1f);
    bell(b, 0.0f, midi(79), 1, 0.9f);
    bell(b, 0.45f, midi(76), 1, 0.9f);
    bell(b, 0.9f, midi(72), 1.1f, 1.2f);
    fadeEdges(b, 0.001f, 0.6f);
    return finish(b, 0.6f);
}

Samples announcement() {
    // The announcer over the platform speakers: a voice-like buzz of syllables through two
    // formants, in a loudspeaker's narrow band. No words, the tune of speech.
    Buf b(2.6f);
    std::vector<float> voice(b.n(), 0.0f);
    const float syllables[][3] = {{0.10f, 0.18f, 150}, {0.32f, 0.14f, 170}, {0.50f, 0.22f, 160}, {0.80f, 0.16f, 140},
                                  {1.05f, 0.20f, 175}, {1.30f, 0.14f, 155}, {1.50f, 0.26f, 165}, {1.85f, 0.18f, 145},
                                  {2.08f, 0.30f, 130}};
    float phase = 0;
    for (std::size_t i = 0; i < b.n(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float env = 0, pitch = 150;
        for (auto& s : syllables)
            if (t >= s[0] && t < s[0] + s[1]) {
                float u = (t - s[0]) / s[1];
                env = std::sin(3.14159f * u);
                pitch = s[2] * (1.05f - 0.1f * u);
            }
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
        voice[i] = (2 * phase - 1) * env;  // a buzz rich in harmonics for the formants to shape
    }
    std::vector<float> shaped(b.n(), 0.0f);
    resonate(voice, shaped, 650, 120);
    resonate(voice, shaped, 1200, 160);
    resonate(voice, shaped, 2500, 250);
    for (std::size_t i = 0; i < b.n(); ++i) b.s[i] = shaped[i];
    lowpass(b, 3400);
    fadeEdges(b, 0.01f, 0.2f);
    return finish(b, 0.6f);
}

Samples signalClear() {
    // A signal clearing: the relay's clack, then a bright two-note ping from the cab.
    Buf b(0.9f);
    Noise nz;
    float lp = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.04f * kSampleRate); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        lp += 0.3f * (nz.next() - lp);
        b.s[i] += lp * std::exp(-t * 120) * 1.5f;
    }
    bell(b, 0.05f, midi(84), 0.8f, 0.35f);
    bell(b, 0.2f, midi(91), 0.8f, 0.45f);
    fadeEdges(b, 0.001f, 0.2f);
    return finish(b, 0.55f);
}

// ---------------------------------------------------------------------------
// Jingles

Samples arpeggio(std::initializer_list<float> notes, float step, float hold, float total, float peak, float bright = 0.3f) {
    // total must cover the last note's start, hold and 0.25 s release, or the ring is cut. For
    // purchase that is 0.14 + 0.18 + 0.25 = 0.57 s of 0.7.
    Buf b(total);
    float t = 0;
    for (float n : notes) {
        note(b, t, hold, midi(n), 1, bright, 0.005f, 0.25f);
        // The same note an octave up, quiet and without overtones, adds sparkle.
        note(b, t, hold, midi(n + 12), 0.25f, 0, 0.005f, 0.2f);
        t += step;
    }
    return finish(b, peak);
}

Samples purchase() { return arpeggio({76, 84, 88}, 0.07f, 0.18f, 0.7f, 0.6f, 0.15f); }
Samples reward() { return arpeggio({72, 76, 79, 84, 88, 91}, 0.08f, 0.22f, 1.2f, 0.6f, 0.15f); }
Samples unlock() { return arpeggio({67, 74, 79, 86}, 0.09f, 0.2f, 0.9f, 0.6f, 0.2f); }

Samples notEnoughXp() {
    Buf b(0.6f);
    note(b, 0, 0.16f, midi(67), 1, 0.25f);
    note(b, 0.18f, 0.28f, midi(63), 1, 0.25f);
    return finish(b, 0.5f);
}

// The journey failed: three slow falling notes over a low, fading chord.
Samples levelFail() {
    Buf b(1.8f);
    // Each pair is a note number and its start in seconds.
    float mel[][2] = {{67, 0}, {63, 0.22f}, {58, 0.44f}};
    for (auto& m : mel) note(b, m[1], 0.3f, midi(m[0]), 1, 0.22f, 0.01f, 0.35f);
    pad(b, 0.66f, 1.0f, {46, 53, 58}, 1.0f);
    // The fade-out begins at 1.3 s, while the chord is still sounding, and makes the clip end in
    // silence.
    fadeEdges(b, 0.001f, 0.5f);
    return finish(b, 0.6f);
}

Samples levelComplete() {
    Buf b(2.8f);
    float mel[][2] = {{72, 0}, {76, 0.15f}, {79, 0.3f}, {84, 0.45f}, {79, 0.75f}, {84, 0.9f}};
    for (auto& m : mel) note(b, m[1], 0.25f, midi(m[0]), 1, 0.3f, 0.005f, 0.3f);
    pad(b, 1.1f, 1.6f, {60, 64, 67, 72}, 1.2f);
    // Rings over the final chord and ends with the buffer: 1.1 + 1.2 + 0.5 = 2.8 s.
    note(b, 1.1f, 1.2f, midi(88), 0.6f, 0.2f, 0.01f, 0.5f);
    fadeEdges(b, 0.001f, 0.4f);
    return finish(b, 0.65f);
}

// ---------------------------------------------------------------------------
// Music: chord beds with a plucked melody, seamless loops.

Samples music(float bpm, std::vector<std::vector<float>> chords, std::vector<float> melody, float bars, float peak, float brightness) {
    float beat = 60 / bpm;
    float total = bars * 4 * beat;
    Buf b(total + 0.5f);
    for (int bar = 0; bar < static_cast<int>(bars); ++bar) {
        const auto& ch = chords[static_cast<std::size_t>(bar) % chords.size()];
        float t0 = bar * 4 * beat;
        for (float n : ch) note(b, t0, 4 * beat, midi(n), 0.35f, 0.1f, 0.3f, 0.5f);
        note(b, t0, 1.8f * beat, midi(ch[0] - 12), 0.8f, 0.2f, 0.01f, 0.2f);
        note(b, t0 + 2 * beat, 1.8f * beat, midi(ch[0] - 12 + 7), 0.6f, 0.2f, 0.01f, 0.2f);
        for (int k = 0; k < 8; ++k) {
            float n = melody[(static_cast<std::size_t>(bar) * 8 + k) % melody.size()];
            if (n > 0) note(b, t0 + k * beat / 2, beat * 0.4f, midi(n), 0.45f, brightness, 0.004f, 0.25f);
        }
    }
    // Fold the tail that rings past the loop point back onto the start.
    std::size_t loopLen = static_cast<std::size_t>(total * kSampleRate);
    for (std::size_t i = loopLen; i < b.n(); ++i) b.s[i - loopLen] += b.s[i];
    b.s.resize(loopLen);
    lowpass(b, 5000);
    compress(b, 0.12f, 8);
    return finish(b, peak);
}

Samples homeMusic() {
    return music(96, {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}},
                 {72, 0, 76, 79, 76, 0, 74, 72, 71, 0, 74, 79, 74, 0, 71, 67, 72, 0, 76, 81, 79, 0, 76, 72, 69, 72, 74, 0, 72, 0, 0, 0}, 8, 0.6f, 0.2f);
}

Samples loadingMusic() {
    return music(84, {{57, 60, 64}, {53, 57, 60}}, {76, 0, 0, 74, 72, 0, 0, 0, 69, 0, 0, 72, 74, 0, 0, 0}, 4, 0.6f, 0.1f);
}

Samples journeyMusic() {
    return music(112, {{62, 66, 69}, {59, 62, 66}, {55, 59, 62}, {57, 61, 64}},
                 {74, 76, 78, 0, 81, 0, 78, 76, 74, 0, 71, 74, 76, 0, 0, 0, 71, 74, 79, 0, 78, 76, 74, 0, 73, 76, 81, 0, 76, 0, 0, 0}, 8, 0.6f, 0.25f);
}

// Lengths in samples, worked out the way the buffers above are cut, so that a
// clip's length is known without synthesising it (tests hold the two together).
std::size_t plain(float seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }
// Repeats the steps of loopable(), half-buffer cap included. The two lengths are cut to whole
// samples separately, as there; cutting their difference once could come out one sample off.
std::size_t looped(float seconds, float overlap) {
    std::size_t n = plain(seconds);
    return n - std::min(n / 2, static_cast<std::size_t>(overlap * kSampleRate));
}
// Keeps the same float steps as music(), so that rounding gives the same loop length.
std::size_t musicLoop(float bpm, float bars) {
    float beat = 60 / bpm;
    float total = bars * 4 * beat;
    return static_cast<std::size_t>(total * kSampleRate);
}

struct Entry {
    const char* name;
    Samples (*make)();
    std::size_t (*samples)();
};

const Entry kClips[] = {
    {"train_run", trainRun, [] { return looped(2.2f, 0.2f); }},
    {"horn", horn, [] { return plain(1.7f); }},
    {"brake", brake, [] { return plain(1.8f); }},
    {"click", click, [] { return plain(0.07f); }},
    {"alert", alert, [] { return plain(0.45f); }},
    {"purchase", purchase, [] { return plain(0.7f); }},
    {"reward", reward, [] { return plain(1.2f); }},
    {"not_enough_xp", notEnoughXp, [] { return plain(0.6f); }},
    {"unlock", unlock, [] { return plain(0.9f); }},
    {"level_complete", levelComplete, [] { return plain(2.8f); }},
    {"level_fail", levelFail, [] { return plain(1.8f); }},
    {"countdown_beep", countdownBeep, [] { return plain(0.3f); }},
    {"explosion", explosion, [] { return plain(2.6f); }},
    {"rain", rain, [] { return looped(4.3f, 0.3f); }},
    {"loading", loading, [] { return plain(1.1f); }},
    {"home_music", homeMusic, [] { return musicLoop(96, 8); }},
    {"loading_music", loadingMusic, [] { return musicLoop(84, 4); }},
    {"journey_music", journeyMusic, [] { return musicLoop(112, 8); }},
    {"station_chime", stationChime, [] { return plain(2.1f); }},
    {"announcement", announcement, [] { return plain(2.6f); }},
    {"signal_clear", signalClear, [] { return plain(0.9f); }},
    {"blip", blip, [] { return plain(0.18f); }},
};

}  // namespace

const std::vector<std::string>& clipNames() {
    // Built on the first call and kept, in table order, so the returned reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& e : kClips) v.push_back(e.name);
        return v;
    }();
    return names;
}

std::string resolve(const std::string& name) {
    // A listed name is returned as it is, by exact match, before the keyword tests.
    for (auto& e : kClips)
        if (name == e.name) return name;
    std::string s = name;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* w) { return s.find(w) != std::string::npos; };
    // The tests work on the lowercase name and the first match wins, so their order matters. Music
    // comes first: "Loading_Theme" gives loading_music, while "load_screen" falls through to the
    // loading effect.
    if (has("music") || has("bgm") || has("theme")) {
        if (has("load")) return "loading_music";
        if (has("home") || has("menu")) return "home_music";
        return "journey_music";
    }
    if (has("horn") || has("whistle")) return "horn";
    if (has("brake")) return "brake";
    if (has("explo") || has("crash") || has("blast")) return "explosion";
    // "train" contains "rain", so without the second test "train_engine" would turn into rain
    // instead of reaching train_run.
    if (has("rain") && !has("train")) return "rain";
    if (has("countdown") || has("beep") || has("timer")) return "countdown_beep";
    // Must stand before the next test, whose "fail" would also match "level_failed". A plain
    // "mission_fail" does go on to not_enough_xp.
    if (has("level_fail") || has("gameover") || has("game_over")) return "level_fail";
    if (has("not_enough") || has("notenough") || has("fail") || has("error") || has("denied")) return "not_enough_xp";
    if (has("purchas") || has("buy") || has("coin")) return "purchase";
    if (has("reward") || has("bonus")) return "reward";
    if (has("unlock")) return "unlock";
    if (has("complete") || has("win") || has("success")) return "level_complete";
    if (has("alert") || has("warn")) return "alert";
    if (has("click") || has("button") || has("tap")) return "click";
    if (has("load")) return "loading";
    if (has("run") || has("engine") || has("train") || has("motor")) return "train_run";
    // A name that matches nothing, an empty one included, still gets a sound.
    return "blip";
}

float clipSeconds(const std::string& name) {
    // Resolved the same way as in synthesise(), so the length belongs to the clip that would be
    // made. Zero is left for a resolved name missing from the table.
    std::string n = resolve(name);
    for (auto& e : kClips)
        if (n == e.name) return static_cast<float>(e.samples()) / kSampleRate;
    return 0;
}

// Computes the clip afresh on each call and keeps no copy, so callers that play it often should
// hold on to the result.
Samples synthesise(const std::string& name) {
    std::string n = resolve(name);
    for (auto& e : kClips)
        if (n == e.name) return e.make();
    return blip();
}

}  // namespace ml::sound
