#pragma once
// Timed player input for headless runs, one action per line:
//   SECONDS ACTION ARGS      # comment
// tap WHERE, hold WHERE, release WHERE, drag WHERE WHERE, slide NAME VALUE,
// key KEY down|up (KEY by the names of docs/keys.md: escape up down left right h l c p f11
// enter, and the pad's pad_a pad_b … stick_right),
// app pause|resume|quit. WHERE is a widget name or a point @X,Y in canvas units.
// SECONDS count unscaled time since the program started.
#include <optional>
#include <string>
#include <vector>

namespace ml {

class Runtime;

struct ScriptAction {
    double at = 0;
    std::string verb;  // tap hold release drag slide key app
    std::string name;  // widget name or point, key name or app event
    std::string arg;   // key direction or where a drag ends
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
    // Adds an action not yet due (a player that makes up its input as it goes).
    void add(const ScriptAction& a);
    // "escape|up|...|pad_a|...": the key and pad button names a script may press.
    static std::string keyNames();
    bool finished() const { return next_ >= actions_.size(); }
    std::size_t played() const { return next_; }  // actions played so far (the first ones of actions())
    const std::vector<ScriptAction>& actions() const { return actions_; }

private:
    void perform(Runtime& rt, const ScriptAction& a);
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    std::vector<std::pair<std::string, int>> held_;  // widget name → pointer id
    int nextPointer_ = 100;
};

}  // namespace ml
