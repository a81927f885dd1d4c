/*
 * Matches the marker's own name to one of seven window flags on the HUD handler as the player's
 * train enters and, unless that flag is set, disables both turn buttons.
 */
#include "trackside/STOP_TURN.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "trackside/TrackContext.h"

namespace ml {

namespace {
// The button and its picture are switched off separately; whichever is absent is skipped.
void lockTurnButton(const Runtime& runtime, const char* name) {
    GameObject* obj = runtime.find(name);
    if (!obj) return;
    if (auto* b = obj->getComponent<Button>()) b->interactable = false;
    if (auto* img = obj->getComponent<Image>()) img->raycastTarget = false;
}
}  // namespace

void STOP_TURN::onTriggerEnter(GameObject& other) {
    if (!trackside::isPlayerTrain(other)) return;
    GeneralFunctions* h = trackside::hud();
    const std::string& m = gameObject().name();
    bool GeneralFunctions::*window = nullptr;
    if (m == "FirstRight")
        window = &GeneralFunctions::isFirstRight;
    else if (m == "SecondRight")
        window = &GeneralFunctions::isSecondRight;
    else if (m == "ThirdRight")
        window = &GeneralFunctions::isThirdRight;
    else if (m == "FourthRight")
        window = &GeneralFunctions::isFourthRight;
    else if (m == "FirstLeft")
        window = &GeneralFunctions::isFirstLeft;
    else if (m == "SecondLeft")
        window = &GeneralFunctions::isSecondLeft;
    else if (m == "ThirdLeft")
        window = &GeneralFunctions::isThirdLeft;
    // A marker with some other name leaves the buttons as they are.
    if (!window) return;
    // With no HUD handler the window counts as closed, so the buttons are locked.
    if (h && h->*window) return;
    lockTurnButton(runtime(), "LBtn");
    lockTurnButton(runtime(), "RBtn");
}

}  // namespace ml
