#pragma once
// The options of the `mainline` program.
#include <optional>
#include <string>
#include <vector>

namespace ml {

struct RunOptions {
    bool headless = false;
    std::optional<std::string> scene;       // --scene NAME: start this scene directly (tools, tests)
    std::optional<int> level;               // --level N: start journey N through the loading scene
    std::optional<std::string> levelFile;   // --level-file FILE: run a level file directly
    std::optional<std::string> country;     // --country india|pakistan
    std::optional<int> train;               // --train N
    std::optional<std::string> script;      // --script FILE
    std::optional<std::string> replay;      // --replay FILE: play a recorded run back
    std::optional<std::string> ghost;       // --ghost FILE: race a recorded run's ghost on its journey
    bool events = false;                    // --events
    std::optional<std::string> now;         // --now 2026-12-21T09:30:00
    std::optional<unsigned> seed;           // --seed S
    std::optional<double> seconds;          // --seconds S
    int fps = 60;                           // --fps N
    std::optional<std::string> profile;     // --profile DIR
    bool offline = false;                   // --offline
    bool autopilot = false;                 // --autopilot
    std::optional<std::string> screenshot;  // --screenshot FILE.png
    std::optional<std::string> photoDir;    // --photo-dir DIR: where photo mode saves its pictures
    std::optional<double> screenshotAt;     // --at SECONDS
    std::optional<int> width, height;       // --size WxH
    std::optional<int> bench;               // --bench N: N frames at a fixed frame time, then the render figures
    bool fullscreen = false;
    bool force = false;    // --force: --screenshot may replace an existing file
    bool narrate = false;  // plain-text commentary of the run (the headless demo)
    bool throwawayStore = false;  // progress kept in memory only (the demo leaves the player's save alone)
};

struct ParseResult {
    RunOptions options;
    std::string error;  // one line naming the argument; empty when the arguments are good
};

ParseResult parseRunOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace ml
