#pragma once
// The rules a restless player must never be able to break, read from the
// game's own state after every frame: ad cards, the pause panel, the back key,
// how often a journey ends, saved progress, stored key types, and that some
// control always takes a finger.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/monkey/StoreKeyTypes.h"
#include "platform/Ref.h"

namespace ml {

class Runtime;
class Scene;
class GameObject;

struct BrokenRule {
    std::string rule;    // short stable name: "ad-cards", "pause-time", ...
    std::string detail;  // what was seen
};

class Invariants {
public:
    // Reads the saved progress the run starts from (it may only grow from here).
    Invariants(Runtime& rt, const std::vector<std::pair<std::string, StoredValue>>& startProfile);

    // Every line of the event log (store writes, journey endings).
    void onEvent(const std::string& line);
    void sceneActivated(Scene& scene);
    // Input other than the back key arrives in this frame: what changes now is not the back key's doing.
    void otherInput() { std::fill(panelToggles_.begin(), panelToggles_.end(), 0); }
    // After every frame, with the unscaled seconds since the run started.
    std::optional<BrokenRule> afterFrame(double now);

    // The home menu is on screen and its play button takes a tap.
    bool atHome() const;
    // The widget under its own centre is itself or one of its children: a tap reaches it.
    static bool takesTap(Runtime& rt, GameObject& widget);
    static bool inJourney(Runtime& rt);

private:
    std::optional<BrokenRule> checkProgress();
    std::optional<BrokenRule> checkBackKey();
    std::optional<BrokenRule> checkWayOut(double now);
    std::vector<std::string> adCards() const;  // the names of the ad cards on screen

    Runtime& rt_;
    StoreKeyTypes types_;
    std::optional<BrokenRule> pending_;   // found while an event was being written
    std::map<std::string, int> highest_;  // keys that never go down, and their highest value so far
    int journeyEnds_ = 0;
    std::vector<std::string> endings_;
    bool pauseShown_ = false;
    double pausedGameTime_ = 0;
    // The back key: panels of the scene and how often each changed during the current press.
    std::vector<Ref<GameObject>> panels_;
    std::vector<bool> panelShown_;
    std::vector<int> panelToggles_;
    bool backHeld_ = false;
    double noWayOutSince_ = -1;
    std::uint64_t frames_ = 0;
};

}  // namespace ml
