/*
 * When the player's train enters the trigger, a warning takes over the message label, and a
 * routine later gives the label back and writes the stored mark that the trigger checks first.
 */
#include "trackside/CrossingDetector.h"

#include "journey/TextLabelUpdateScript.h"
#include "platform/Runtime.h"
#include "state/SaveKeys.h"
#include "trackside/TrackContext.h"

namespace ml {

namespace {
// Warning amber: stands out from the white messages and reads on the panel's dark navy.
constexpr Color kHintColour{1, 0.78f, 0.22f, 1};
}  // namespace

// The updater sits on the label's own object; it is off while the hint shows, and a label without
// one is left alone.
void CrossingDetector::setLabelUpdater(bool on) {
    if (!msg) return;
    if (auto* updater = msg->gameObject().getComponent<TextLabelUpdateScript>())
        runtime().setBehaviourEnabled(*updater, on);
}

void CrossingDetector::onTriggerEnter(GameObject& other) {
    if (runtime().store().getInt(SaveKeys::kFirstSignal) != 0) return;
    if (!trackside::isPlayerTrain(other)) return;
    setLabelUpdater(false);
    if (msg) {
        msg->setText("Signal Ahead");
        msg->color = kHintColour;
    }
    if (auto* gp = trackside::gamePlay())
        if (gp->messageDisplayObject) gp->messageDisplayObject->setActive(true);
    if (ps) ps->play();
    // The mark is still 0 until this routine ends, so another entry before then gets this far
    // again.
    startRoutine("waitForHintEnd", waitForHintEnd());
}

Routine CrossingDetector::waitForHintEnd() {
    co_await wait(kHintSeconds);
    setLabelUpdater(true);
    if (msg) msg->color = Color{1, 1, 1, 1};
    if (auto* gp = trackside::gamePlay())
        if (gp->messageDisplayObject) gp->messageDisplayObject->setActive(false);
    runtime().store().setInt(SaveKeys::kFirstSignal, 100);
}

}  // namespace ml
