#pragma once
// Timed player input for headless runs, one action per line:
//   SECONDS ACTION ARGS      # comment
// tap NAME, hold NAME, release NAME, slide NAME VALUE, key escape|up|down down|up,
// app pause|resume|quit. SECONDS count unscaled time since the program started.
#include <optional>
#include <string>
#include <vector>

namespace ml {

class Runtime;

struct ScriptAction {
    double at = 0;
    std::string verb;  // tap hold release slide key app
    std::string name;  // widget name, key name or app event
    std::string arg;   // slider value or key direction
    float value = 0;
    int line = 0;
};

class ScriptPlayer {
public:
    // Reads a script; on failure returns nullopt and sets `error` to "FILE:LINE: what is wrong".
    static std::optional<ScriptPlayer> load(const std::string& path, std::string& error);
    static std::optional<ScriptPlayer> parse(const std::string& text, const std::string& fileName, std::string& error);

    // Plays every action due at `now` (seconds of unscaled time) into the runtime's input.
    void play(Runtime& rt, double now);
    bool finished() const { return next_ >= actions_.size(); }
    const std::vector<ScriptAction>& actions() const { return actions_; }

private:
    void perform(Runtime& rt, const ScriptAction& a);
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    std::vector<std::pair<std::string, int>> held_;  // widget name → pointer id
    int nextPointer_ = 100;
};

}  // namespace ml
