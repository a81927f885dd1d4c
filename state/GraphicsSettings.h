#pragma once
// The player's graphics choices, two int keys of the settings store:
//   QUALITY    0 low, 1 medium, 2 high; absent: the game picks (state/AutoQuality.h)
//   FRAME_CAP  30 or 60 frames per second at most; absent or anything else: 60
// and, once per drawn frame, the level the runtime draws at (Runtime::quality): the player's
// choice whenever there is one, else the game's own pick. Reads are fresh, so a change on the
// settings page takes effect at the next frame.
#include <optional>
#include <string>

#include "state/AutoQuality.h"

namespace ml {

class Runtime;

class GraphicsSettings {
public:
    static constexpr int kFrameCaps[] = {30, 60};

    static std::optional<int> chosenQuality();         // 0, 1 or 2 when the player chose one
    static void setQuality(int level);                 // clamped to 0..2
    static int frameCap();                             // 30 or 60
    static void setFrameCap(int fps);                  // other values store 60
    static int nextQuality(std::optional<int> level);  // auto or high -> low -> medium -> high
    static std::string qualityName(int level);         // "LOW", "MEDIUM", "HIGH"

    // The player's chosen level, if any, on `rt` now (before the first scene is built, so that
    // headless runs place what the window would draw).
    static void applyChoice(Runtime& rt);
    // Sets the runtime's quality for this frame, `seconds` after the last drawn one; the first
    // step down of the game's own pick is told to the player.
    void frame(Runtime& rt, double seconds);
    const AutoQuality& autoQuality() const { return auto_; }

private:
    AutoQuality auto_;
};

}  // namespace ml
