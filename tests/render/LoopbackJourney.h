#pragma once
// A journey on OpenAL Soft's loopback device, on the game's clock: each frame is followed by
// its 1/60 s of samples, so the samples line up with the game's time exactly and a journey
// takes as long as its frames do. `audio` is null where OpenAL Soft has no loopback device.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/openal/OpenAlAudio.h"
#include "platform/AudioSource.h"
#include "scenes/LevelScene.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/GameRuntime.h"
#include "world/Autopilot.h"
#include "world/levels/LevelFile.h"

namespace ml::test {

constexpr int kRate = 44100;
constexpr int kFps = 60;

struct LoopbackJourney {
    std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::openLoopback(kRate);
    std::unique_ptr<test::GameRuntime> t;
    Scene* scene = nullptr;
    std::vector<float> out;            // stereo, interleaved
    std::unique_ptr<Autopilot> pilot;  // drives instead of the test's fixed speed, when asked for

    LoopbackJourney(const std::string& file, bool sound, bool music, bool autopilot = false) {
        if (!audio) return;
        t = std::make_unique<test::GameRuntime>();
        t->runtime->audio().setBackend(audio.get());
        GameManager::init();
        seedFirstRun(t->store);  // a fresh install's train and its throttle, as the autopilot needs
        t->store.setInt(SaveKeys::kTrainType, 1);
        t->store.setInt(SaveKeys::kSelectedTrain, 1);
        t->store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        t->store.setInt(SaveKeys::kSoundOnOff, sound ? 0 : 1);
        t->store.setInt(SaveKeys::kMusicOnOff, music ? 0 : 1);
        std::vector<std::string> errors;
        auto level = loadLevelFile(std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/" + file, errors);
        EXPECT_TRUE(level) << (errors.empty() ? "" : errors[0]);
        if (!level) return;
        LevelDef def = *level;
        scene = &t->scene("Level0", [def](Scene& s) { buildLevelScene(def, s); });
        if (autopilot) pilot = std::make_unique<Autopilot>(**t);
    }
    ~LoopbackJourney() {
        pilot.reset();
        t.reset();  // the sources go before the device
    }
    bool ready() const { return scene != nullptr; }

    double now() const { return static_cast<double>(out.size()) / 2 / kRate; }
    void frame() {
        if (pilot) pilot->beforeFrame();
        t->runtime->frame(1.0 / kFps);
        std::vector<float> s = audio->render(kRate / kFps);
        out.insert(out.end(), s.begin(), s.end());
    }
    // Holds the shared speed at `speed` (as the throttle would) until `done` or `limit` seconds.
    template <class Done>
    bool driveUntil(int speed, double limit, Done done) {
        for (int i = 0; i < static_cast<int>(limit * kFps); ++i) {
            if (done()) return true;
            if (!GameManager::isGameOver && !pilot) GameManager::speed = speed;
            frame();
        }
        return done();
    }
    void drive(int speed, double seconds) {
        driveUntil(speed, seconds, [] { return false; });
    }
    float trainZ() const { return scene->find("Train")->transform().position().z; }
    AudioSource* source(const std::string& name) const {
        GameObject* o = scene->findAny(name);
        return o ? o->getComponent<AudioSource>() : nullptr;
    }

    std::size_t at(double t) const {
        return std::min(out.size() / 2, static_cast<std::size_t>(std::max(0.0, t) * kRate));
    }
    double peak(double from, double to) const {
        float p = 0;
        for (std::size_t i = 2 * at(from); i < 2 * at(to); ++i) p = std::max(p, std::fabs(out[i]));
        return p;
    }
    double rms(double from, double to) const {
        double e = 0;
        std::size_t a = 2 * at(from), b = 2 * at(to);
        for (std::size_t i = a; i < b; ++i) e += static_cast<double>(out[i]) * out[i];
        return b > a ? std::sqrt(e / static_cast<double>(b - a)) : 0;
    }
    // Strength of one frequency over a span (Goertzel on the channels' mean).
    double tone(double hz, double from, double to) const {
        std::size_t a = at(from), b = at(to);
        double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
        for (std::size_t i = a; i < b; ++i) {
            double s0 = 0.5 * (out[2 * i] + out[2 * i + 1]) + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return b > a ? 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(b - a) : 0;
    }
};

inline double dB(double v) {
    return 20 * std::log10(std::max(v, 1e-9));
}

#define REQUIRE_LOOPBACK(j)                                                    \
    if (!(j).audio) GTEST_SKIP() << "OpenAL Soft has no loopback device here"; \
    ASSERT_TRUE((j).ready())

}  // namespace ml::test
