#pragma once
// Watches a run for the event log: the shared game state (speed, accuracy, the
// message panel), the initial panels of each scene, and how a journey ended.
#include <optional>
#include <string>

#include "world/MoverWatch.h"

namespace ml {

class Runtime;
class Scene;

class StateWatch {
public:
    enum class Outcome { None, Completed, Failed };
    explicit StateWatch(Runtime& rt) : rt_(rt), movers_(rt) {}

    // Every line of the event log passes through here after it is written.
    void observe(const std::string& line);
    // A scene became active: report the initial state of its panels and dialogs.
    void sceneActivated(Scene& scene);
    // After every frame: report changes of the shared state and of the computer-driven movers.
    void afterFrame();

    Outcome outcome() const { return outcome_; }
    // Seconds of unscaled time at which the last journey ended.
    std::optional<double> journeyEndedAt() const { return endedAt_; }

private:
    bool inLevelScene() const;
    void ended(Outcome o);
    Runtime& rt_;
    Outcome outcome_ = Outcome::None;
    std::optional<double> endedAt_;
    bool haveState_ = false;
    int speed_ = 0, accuracy_ = 0;
    std::string message_;
    bool failurePanelShown_ = false;
    MoverWatch movers_;
};

}  // namespace ml
