/*
 * Picks a rule for a trigger contact by comparing the marker's name and the visitor's name
 * exactly. The player's train goes first to groupA for speed limits, turn windows, tutorials and
 * scenery, then to the end-point rule. Results go out through GameManager's static fields and
 * through calls on the journey controller and HUD handler, which are skipped when absent. Entry
 * and exit at the end point share isStopFlag and GameManager::isTrainStop, so they must be changed
 * together.
 */
#include "trackside/TrainDetectingScript.h"

#include <algorithm>

#include "motion/AITrainScript.h"
#include "state/GameManager.h"
#include "trackside/TrackContext.h"

namespace ml {

namespace {

// Serves both the crash rule and the marker list. Matching is exact: "Coach" crashes the engine,
// "Coach2" does not.
const std::vector<std::string> kCrashBodies = {"Engine_New", "Coach",      "Obstruct",
                                               "Couch_body", "Train_body", "Engine_New123"};

void invert(bool& b) {
    b = !b;
}

// Flips the flag rather than setting it, so a second contact undoes the first. An object without
// an AITrainScript is left alone.
void toggleStart(const Ref<GameObject>& obj) {
    if (!obj) return;
    if (auto* ai = obj->getComponent<AITrainScript>()) invert(ai->isAITrainStart);
}

}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid. A marker
// name given a new rule must be added here too, or isKnownMarkerName denies it.
const std::vector<std::string>& TrainDetectingScript::markerNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"180",
                                      "150",
                                      "120",
                                      "100",
                                      "80",
                                      "50",
                                      "Complet",
                                      "AITrainStart",
                                      "AITrainStop",
                                      "GameOver",
                                      "FirstRight",
                                      "SecondRight",
                                      "ThirdRight",
                                      "FourthRight",
                                      "FirstLeft",
                                      "SecondLeft",
                                      "ThirdLeft",
                                      "BoatStart",
                                      "PlaneStart",
                                      "RightHandOn",
                                      "RightHandOff",
                                      "LeftHandOn",
                                      "LeftHandOff",
                                      "SignalOn",
                                      "Racing_AI_START",
                                      "Racing_AI_Speed_Decrese",
                                      "Racing_AI_STOP",
                                      "TrainEndPoint"};
        n.insert(n.end(), kCrashBodies.begin(), kCrashBodies.end());
        return n;
    }();
    return names;
}

bool TrainDetectingScript::isKnownMarkerName(const std::string& name) {
    const auto& n = markerNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

bool TrainDetectingScript::isCrashBodyName(const std::string& name) {
    return std::find(kCrashBodies.begin(), kCrashBodies.end(), name) != kCrashBodies.end();
}

// Tries the names in turn and leaves at the first match. A name with no rule here, such as
// "TrainEndPoint", falls through without effect and is left to onTriggerEnter.
void TrainDetectingScript::groupA(const std::string& m) {
    using trackside::gamePlay;
    using trackside::hud;
    static const std::pair<const char*, int> kBoards[] = {{"180", 180}, {"150", 150}, {"120", 120},
                                                          {"100", 100}, {"80", 80},   {"50", 50}};
    for (auto& [name, limit] : kBoards)
        if (m == name) {
            GameManager::speedLimit = limit;
            return;
        }
    if (m == "Complet") {
        GameManager::isGameCompleted = true;
        return;
    }
    if (m == "AITrainStart" || m == "AITrainStop") {
        if (auto* gp = gamePlay()) gp->aiTrainTravels(m == "AITrainStart" ? 1 : 2);
        return;
    }
    if (m == "GameOver") {
        GameManager::failReason = "Game Over";  // the hint under it tells which way the board pointed
        if (auto* h = hud()) h->gameOver("Game Over");
        return;
    }
    struct Window {
        const char* name;
        bool GeneralFunctions::*flag;
    };
    static const Window kWindows[] = {
        {"FirstRight", &GeneralFunctions::isFirstRight}, {"SecondRight", &GeneralFunctions::isSecondRight},
        {"ThirdRight", &GeneralFunctions::isThirdRight}, {"FourthRight", &GeneralFunctions::isFourthRight},
        {"FirstLeft", &GeneralFunctions::isFirstLeft},   {"SecondLeft", &GeneralFunctions::isSecondLeft},
        {"ThirdLeft", &GeneralFunctions::isThirdLeft},
    };
    for (auto& w : kWindows)
        if (m == w.name) {
            // Flipped, not set: a window that starts false is opened by the first marker of its
            // name and closed by the second. STOP_TURN reads the same flags.
            if (auto* h = hud()) invert(h->*w.flag);
            return;
        }
    auto* gp = gamePlay();
    if (m == "BoatStart") {
        if (gp) toggleStart(gp->boatObject);
    } else if (m == "PlaneStart") {
        if (gp) toggleStart(gp->FlyingPlaneObj);
    } else if (m == "RightHandOn") {
        if (gp) gp->startRoutine("waitForRightHandTutorial", gp->waitForRightHandTutorial());
    } else if (m == "RightHandOff") {
        if (gp) {
            // The string must match the one given to startRoutine. The hand is hidden here because
            // the stopped routine can no longer do it.
            gp->stopRoutines("waitForRightHandTutorial");
            if (gp->rightHandObject) gp->rightHandObject->setActive(false);
        }
    } else if (m == "LeftHandOn") {
        if (gp) gp->startRoutine("waitForLeftHandTutorial", gp->waitForLeftHandTutorial());
    } else if (m == "LeftHandOff") {
        if (gp) {
            gp->stopRoutines("waitForLeftHandTutorial");
            if (gp->leftHandObject) gp->leftHandObject->setActive(false);
        }
    }
}

// The rules are separate tests, not one chain, so the player's train is tried against both A and
// E.
void TrainDetectingScript::onTriggerEnter(GameObject& other) {
    using trackside::gamePlay;
    using trackside::hud;
    const std::string& m = gameObject().name();
    const std::string& v = other.name();

    // A: the player's train.
    if (v == "Train") groupA(m);

    // B: a signal-held computer train.
    if (v == "AITrain") {
        if (m == "SignalOn") {
            if (auto* gp = gamePlay()) gp->aiTrainTravels(3);
        }
        if (m == "Racing_AI_START") {
            Racing_START_CHECK = true;
            if (auto* gp = gamePlay()) gp->Racing_AI_START();
        }
    }

    // C: the racing opponent.
    if (v == "RACING_AITrain") {
        if (m == "Racing_AI_Speed_Decrese" && !Racing_START_CHECK) {
            if (auto* gp = gamePlay()) gp->RAcing_AI_Speed_Limit();
        }
        if (m == "Racing_AI_STOP") {
            if (auto* gp = gamePlay()) {
                if (!Racing_START_CHECK)
                    gp->Racing_AI_STOP();
                else
                    gp->Racing_AI_START();
            }
        }
    }

    // D: the player's engine runs into an obstacle or a train body.
    if (v == "Engine_New" && isCrashBodyName(m)) {
        if (auto* gp = gamePlay()) gp->trainAccedent(&gameObject());
        // Set after trainAccedent, so it replaces any reason that call may write, and set even
        // without a controller.
        GameManager::failReason = "Train Crash";
    }

    // E: the player's train arrives at the end point.
    if (v == "Train" && m == "TrainEndPoint" && !isStopFlag) {
        GameManager::isTrainStop = true;
        // The first to arrive claims this marker: while the flag is set, both this rule and F
        // ignore further arrivals.
        isStopFlag = true;
        if (auto* h = hud()) h->levelCompleted();
    }

    // F: the opponent arrives first.
    if (v == "RACING_AITrain" && m == "TrainEndPoint" && !isStopFlag) {
        GameManager::isTrainStop = true;
        isStopFlag = true;
        GameManager::isGameOver = true;
        GameManager::failReason = "";
        if (auto* h = hud()) h->gameOver("You are on 2<size=25>nd</size> rank");
    }
}

void TrainDetectingScript::onTriggerExit(GameObject& other) {
    if (other.name() != "Train" || gameObject().name() != "TrainEndPoint") return;
    // An arrival sets isTrainStop in the shared state; finding it clear here means no arrival is
    // on record, so leaving counts as a miss.
    if (!GameManager::isTrainStop) {
        GameManager::isGameOver = true;
        GameManager::failReason = "Station Missed";
        if (auto* h = trackside::hud()) h->gameOver("Station Missed");
    } else {
        // Both are cleared together so that the next entry counts as a new arrival; with
        // isStopFlag still set, E and F would ignore it.
        isStopFlag = false;
        GameManager::isTrainStop = false;
    }
}

}  // namespace ml
