/*
 * Plays a run back by walking two cursors, one over its speed steps and one over its turn steps,
 * as game time passes. On a matching level, start copies the pending run and disables the
 * controls. From then on the followSpeed routine moves the speed cursor, while update moves the
 * turn cursor and writes both results into GameManager. Both measure time from the same
 * startedAt_, and playback ends when update sees the game is over.
 */
#include "journey/RunReplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "journey/GamePlayManager.h"
#include "journey/RunRecorder.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "state/GameManager.h"

namespace ml {

void RunReplay::start() {
    if (!pending || pending->level != GameManager::levelNo || !RunRecorder::inJourneyScene(runtime(), pending->level))
        return;
    run_ = *pending;
    startedAt_ = runtime().time().time;
    playing_ = true;
    for (const char* name : {"speedUpSlider", "AccClicked", "BreakClicked", "LBtn", "RBtn"})
        if (GameObject* o = runtime().findAny(name)) {
            if (auto* s = o->getComponent<Slider>()) s->interactable = false;
            if (auto* b = o->getComponent<Button>()) b->interactable = false;
        }
    // Steps stamped 0 take effect here, before the routine exists, because followSpeed waits a
    // frame before its first step.
    applySpeed();
    update();
    startRoutine("followSpeed", followSpeed());
}

std::uint32_t RunReplay::nowMs() const {
    double ms = std::round((runtime().time().time - startedAt_) * 1000.0);
    return ms <= 0 ? 0u : static_cast<std::uint32_t>(ms);
}

Routine RunReplay::followSpeed() {
    while (playing_) {
        co_await nextFrame();
        applySpeed();
    }
}

void RunReplay::applySpeed() {
    if (!playing_ || GameManager::isGameOver) return;
    const std::uint32_t now = nowMs();
    // A long frame can pass several steps, and the last one due wins: with steps at 400 and 420
    // ms, a frame at 430 takes both and keeps the second speed.
    while (nextSpeed_ < run_.speeds.size() && run_.speeds[nextSpeed_].atMs <= now)
        speed_ = run_.speeds[nextSpeed_++].speed;
    GameManager::speed = speed_;
    // The throttle's target follows, so that the speed ramp rests on the recorded speed; the
    // speed card and the throttle show it as the ramp would have.
    if (GamePlayManager* gp = GamePlayManager::instance.get()) {
        gp->maxSpeed = speed_;
        if (gp->speedLabel) gp->speedLabel->setText(std::to_string(speed_));
        if (Slider* throttle = gp->speedUpSlider.get())
            throttle->setValueWithoutNotify(speed_ > 0 ? std::min(10.0f, GamePlayManager::throttleAtCap(speed_))
                                                       : 0.0f);
    }
}

void RunReplay::update() {
    if (!playing_) return;
    if (GameManager::isGameOver) {
        playing_ = false;
        return;
    }
    const std::uint32_t now = nowMs();
    while (nextTurn_ < run_.turns.size() && run_.turns[nextTurn_].atMs <= now) flags_ = run_.turns[nextTurn_++].flags;
    // This only puts the speed already reached back in place. The speed cursor stays where it is,
    // so a step falling due now waits for applySpeed.
    GameManager::speed = speed_;
    TurnFlags f = RunRecord::unpackFlags(flags_);
    GameManager::isFirstRightTurn = f.R1;
    GameManager::isSecondRightTurn = f.R2;
    GameManager::isThridRightTurn = f.R3;
    GameManager::isFourthRightTurn = f.R4;
    GameManager::isFirstLeftTurn = f.L1;
    GameManager::isSecondLeftTurn = f.L2;
    GameManager::isThirdLeftTurn = f.L3;
    GameManager::isFourthLeftTurn = f.L4;
}

}  // namespace ml
