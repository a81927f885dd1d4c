#pragma once
// The record of the journey being driven, kept for the debrief: each penalty with its time,
// place and cause, each stand at a red signal and its length, each station stop and its dwell,
// the turns taken, how the journey ended, and the accuracy sampled along the way. It only
// listens: nothing here changes the score or the journey.
//
// Times are those of the journey clock (the elapsed time the HUD shows); places are the
// distance the train has run since the start, in km.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace ml {

class JourneyLog : public Behaviour {
public:
    static inline Ref<JourneyLog> instance;

    enum class Kind { Penalty, Signal, Station, Turn };
    struct Entry {
        Kind kind = Kind::Penalty;
        int clock = 0;  // seconds on the journey clock
        float km = 0;
        std::string what;    // "over the 80 limit", "took the first right turn", ...
        int points = 0;      // accuracy lost (penalties)
        double seconds = 0;  // how long (signals, station stops)
    };
    struct Ending {
        bool ended = false;
        bool completed = false;
        std::string message;  // the failure panel's text, markup removed
        int clock = 0;
        int secondsLeft = 0;
        float kmToGo = -1;  // from the end point at the end; -1 when the scene has none
    };

    // Called by the journey controller as it takes accuracy away.
    static void notePenalty(int accuracyBefore, int accuracyAfter);
    // Called as a station stop begins.
    static void noteStationStop();
    // Called as the journey ends (once).
    static void noteEnd(bool completed, const std::string& message);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<int>& accuracySamples() const { return samples_; }
    const Ending& ending() const { return ending_; }
    float km() const { return metres_ / 1000.0f; }
    int clock() const;

    // The debrief's lines: the entries in order (runs of the same penalty joined into one
    // line), then how the journey ended.
    std::vector<std::string> lines() const;

    // Samples kept at most; past it every other one goes and the interval doubles.
    static constexpr std::size_t kMaxSamples = 256;

private:
    bool running() const;
    void closeSignal(double now);
    void closeStation(double now);
    void watchSignals(double now);
    void watchTurns();
    void sample(float dt);
    Entry& add(Kind kind, std::string what);

    Ref<GameObject> train_;
    Vec3 lastPos_{};
    double metres_ = 0;
    std::vector<Entry> entries_;
    std::vector<int> samples_;
    double sampleEvery_ = 1;
    double sinceSample_ = 0;
    bool sampledStart_ = false;
    int signalEntry_ = -1;  // the open signal stand, index into entries_
    double signalSince_ = 0;
    Ref<GameObject> heldBy_;
    int stationEntry_ = -1;
    double stationSince_ = 0;
    double lastPenaltyAt_ = -1;
    bool lastPenaltyOver_ = false;
    unsigned turns_ = 0;  // bit per turn flag already logged
    Ending ending_;
};

}  // namespace ml
