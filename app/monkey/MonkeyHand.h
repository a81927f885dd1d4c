#pragma once
// The restless player: every few frames it may tap, hold, drag or release a
// widget on screen or any point, slide a slider, press a key of docs/keys.md
// (the back key most often), or send the app to the background and back, or
// quit. Everything it does is a script line, so that a run can be played again.
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ml {

class Runtime;

class MonkeyHand {
public:
    // A finisher's hand leaves the driving to the autopilot and fidgets around it: pauses and
    // resumes, the back key, the cab's keys, the horn and the camera, a throttle nudge or a
    // long touch of the brake, and the end panel's keys as soon as they show.
    MonkeyHand(unsigned seed, double seconds, bool finisher = false);
    // The lines to play now (times on the frame grid), given what is on screen.
    std::vector<std::string> act(Runtime& rt, double now);
    // Frames between two chances to act (the script's times are multiples of this).
    static constexpr int kGridFrames = 3;

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng_)];
    }
    void later(double at, std::string what) { pending_.push_back({at, std::move(what)}); }
    std::string point();
    std::string newAction(Runtime& rt, double now);
    bool driving(Runtime& rt) const;
    std::string finisherAction(Runtime& rt, double now);

    std::mt19937 rng_;
    double seconds_;
    std::vector<std::pair<double, std::string>> pending_;  // releases, key ups and resumes to come
    std::vector<std::string> held_;                        // widgets and points held down
    std::vector<std::string> keysDown_;
    bool paused_ = false;
    double activity_ = 0.1;  // chance to act at each step of the grid
    bool driver_ = false;    // keeps to the cab's controls while a journey runs
    bool finisher_ = false;  // the autopilot drives; this hand only fidgets around it
};

}  // namespace ml
