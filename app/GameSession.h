#pragma once
// One run of the game, shared by the headless runner and the window: the
// services, the runtime, the first scene, scripted input, the event log and
// the outcome. The front end only decides how a frame is driven and drawn.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "app/StateWatch.h"
#include "platform/Runtime.h"

namespace ml {

class Autopilot;

enum ExitCode : int { kExitCompleted = 0, kExitBadArguments = 2, kExitFailed = 3, kExitTimeUp = 4 };

class GameSession {
public:
    GameSession(const RunOptions& options, std::ostream& out, std::ostream& err);
    ~GameSession();

    // False when the arguments, the script, the profile or the level file were unusable
    // (a one-line error has been written; the exit code is kExitBadArguments).
    bool ready() const { return ready_; }
    // Builds the runtime and starts the first scene. `device` and `audio` replace the
    // headless ones (the window's); call once.
    bool start(std::unique_ptr<DeviceServices> device = nullptr, AudioBackend* audio = nullptr);

    Runtime& runtime() { return *runtime_; }
    // Before each frame, with the unscaled seconds since the program started.
    void beforeFrame(double now);
    // After each frame; false when the run should end.
    bool afterFrame(double now);
    int exitCode() const;

    // Input made up while the run goes (the monkey player); replaces --script. Call before start().
    void setScript(ScriptPlayer script);
    ScriptPlayer* script() { return script_ ? &*script_ : nullptr; }
    // Takes the autopilot's hands off the controls for the rest of the run.
    void stopAutopilot();
    // Told of every line of the event log, whether or not --events prints it.
    std::function<void(const std::string& line)> onEvent;

private:
    bool takeGhost();
    void narrate(const std::string& line);
    RunOptions options_;  // as given, with what a replay file names
    std::ostream& out_;
    std::ostream& err_;
    bool ready_ = true;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<StateWatch> watch_;
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<Autopilot> autopilot_;  // --autopilot
    double limit_ = 0;
    double lastAction_ = 0;
};

}  // namespace ml
