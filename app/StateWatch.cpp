/*
 * Derives higher-level events from a running game. Log lines come in through observe, which
 * recognises the end of a journey by the panel being shown and emits "completed" or "gameOver";
 * neither of these passes its own filter, so they cannot set it off again. afterFrame compares the
 * shared game state with the copy kept from the frame before. The recorded outcome stays until
 * another ending replaces it; a new scene does not clear it.
 */
#include "app/StateWatch.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "state/GameManager.h"

namespace ml {

namespace {
// The failure and completion panels of a level scene (GeneralFunctions.popupBG[2] and [3]).
constexpr const char* kFailurePanel = "popupBG2";
constexpr const char* kCompletionPanel = "popupBG3";
constexpr const char* kFailureLabel = "gameOverMsg";
}  // namespace

bool StateWatch::inLevelScene() const {
    return rt_.activeScene() && rt_.activeScene()->findAny("speedUpSlider");
}

void StateWatch::ended(Outcome o) {
    outcome_ = o;
    endedAt_ = rt_.time().unscaledTime;
}

void StateWatch::observe(const std::string& line) {
    // Cheap filter first: only panel and label changes matter here.
    bool active = line.find("\"event\":\"active\"") != std::string::npos;
    bool label = line.find("\"event\":\"label\"") != std::string::npos;
    if (!active && !label) return;
    // With exceptions turned off, a malformed line gives a discarded value, which is tested next.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !inLevelScene()) return;
    std::string name = j.value("name", "");
    if (active && name == kCompletionPanel && j.value("shown", false)) {
        ended(Outcome::Completed);
        rt_.events().emit("completed", {{"stars", GameManager::getStarCalculate(GameManager::levelNo)},
                                        {"xp", GameManager::Lvl_XP},
                                        {"accuracy", GameManager::accuracy}});
        return;
    }
    bool failureShown = active && name == kFailurePanel && j.value("shown", false);
    // The failure text may be set after its panel appears. The panel then reports gameOver with
    // the text of that moment, and a later label change reports it again with the new text and
    // moves the end time on.
    bool failureText = label && name == kFailureLabel && failurePanelShown_;
    if (active && name == kFailurePanel) failurePanelShown_ = j.value("shown", false);
    if (failureShown || failureText) {
        // The text is read from the label itself, as a line about the panel need not carry it;
        // without a label it is empty.
        GameObject* msg = rt_.findAny(kFailureLabel);
        Label* l = msg ? msg->getComponent<Label>() : nullptr;
        ended(Outcome::Failed);
        rt_.events().emit("gameOver", {{"text", l ? l->text() : std::string()}});
    }
}

void StateWatch::sceneActivated(Scene& scene) {
    // Reset even when the log is off, since the flag speaks of a panel in the scene just left.
    failurePanelShown_ = false;
    if (!rt_.events().enabled()) return;
    // Panels and dialogs: UI pictures that hold other widgets (not buttons or sliders).
    for (auto& o : scene.objects()) {
        if (!o->getComponent<Image>() || o->transform().children().empty()) continue;
        if (o->getComponent<Button>() || o->getComponent<Slider>()) continue;
        // activeSelf is the object's own flag, so a panel under a hidden parent can still be
        // reported as shown.
        rt_.events().emit("active", {{"name", o->name()}, {"shown", o->activeSelf()}});
    }
}

void StateWatch::afterFrame() {
    auto state = [&](const char* member, int value) {
        rt_.events().emit("state", {{"member", member}, {"value", value}});
    };
    // The first frame reports speed and accuracy whatever they are, to give the log a starting
    // point, but only remembers the message. Several changes within one frame appear as one event.
    if (!haveState_ || GameManager::speed != speed_) state("speed", GameManager::speed);
    if (!haveState_ || GameManager::accuracy != accuracy_) state("accuracy", GameManager::accuracy);
    if (haveState_ && GameManager::msgDisplay != message_)
        rt_.events().emit("message", {{"text", GameManager::msgDisplay}});
    for (auto& c : movers_.afterFrame()) {
        // Rounds to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
        auto cm = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
        rt_.events().emit("mover", {{"name", c.name},
                                    {"action", c.moving ? "start" : "stop"},
                                    {"pos", {cm(c.pos.x), cm(c.pos.y), cm(c.pos.z)}}});
    }
    speed_ = GameManager::speed;
    accuracy_ = GameManager::accuracy;
    message_ = GameManager::msgDisplay;
    haveState_ = true;
}

}  // namespace ml
