/*
 * Maps an object's name to a text built from GameManager and GamePlayManager state, and writes it
 * to that object's label every frame. Values are read afresh each time, so the code that changes
 * them need not know about the labels.
 */
#include "journey/TextLabelUpdateScript.h"

#include <cmath>

#include "journey/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"

namespace ml {

// On false `out` is left untouched. "NEED_Upgrade" depends on failReason too: with a reason other
// than the two listed it falls through to false, and the label keeps the text it had. Level
// numbers count from 0 in the state and from 1 on screen, so levelNo 4 shows "Level 5".
bool TextLabelUpdateScript::textFor(const std::string& name, std::string& out) {
    if (name == "SpeedLimitTxt")
        out = std::to_string(GameManager::speedLimit_Min) + "-" + std::to_string(GameManager::speedLimit);
    else if (name == "ObservationLbl")
        out = GameManager::msgDisplay;
    else if (name == "totalTimeDisplay")
        out = GameManager::totalTimeDisplay;
    else if (name == "totalStationDisplay")
        out = std::to_string(GameManager::totalStartion);
    else if (name == "Level_No_Show")
        out = "Level " + std::to_string(GameManager::levelNo + 1);
    else if (name == "Level_No")
        out = std::to_string(GameManager::levelNo + 1);
    else if (name == "Exc_Percent_TXT")
        out = std::to_string(static_cast<long>(std::lround(GamePlayManager::Train_Slider_Val))) + "%";
    else if (name == "NEED_Upgrade" && GameManager::failReason == "Time Over")
        out = "Upgrade your train & complete this level";
    else if (name == "NEED_Upgrade" && GameManager::failReason == "Game Over")
        out = GamePlayManager::lastTurnWarned.empty()
                  ? "Take the turn the board points to"
                  : "The board pointed " + GamePlayManager::lastTurnWarned + ": press " +
                        (GamePlayManager::lastTurnWarned == "left" ? "LEFT" : "RIGHT") + " when its arrow blinks";
    else
        return false;
    return true;
}

void TextLabelUpdateScript::update() {
    Label* label = gameObject().getComponent<Label>();
    std::string text;
    if (label && textFor(gameObject().name(), text)) label->setText(text);
}

}  // namespace ml
