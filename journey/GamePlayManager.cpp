/*
 * Runs a journey from the start lights to its end: throttle, clock, penalties, station stops,
 * warnings, computer trains and the crash. start() sets the difficulty and time limit, then the
 * start-light routine clears GameManager::isGameOver and launches the clock and the over-speed
 * check. Those two go on by starting themselves again under the same routine name, and that name
 * is how a station stop halts them. Once isGameOver is set, the speed ramp, the clock and the
 * over-speed check end at their next step. The end panels belong to the HUD, reached through
 * GeneralFunctions::instance.
 */
#include "journey/GamePlayManager.h"

#include <algorithm>
#include <cstdio>

#include "ads/FBAds.h"
#include "audio/Sound_Manager.h"
#include "journey/GeneralFunctions.h"
#include "journey/JourneyLog.h"
#include "journey/StopJudge.h"
#include "motion/AITrainScript.h"
#include "motion/RACING_AITrainScript.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "state/ComfortSettings.h"
#include "state/Difficulty.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

// Null when the scene has no HUD, so callers test the result before use.
GeneralFunctions* hud() {
    return GeneralFunctions::instance.get();
}

void setShown(const Ref<GameObject>& obj, bool shown) {
    if (obj) obj->setActive(shown);
}

// One step of the throttle: `speed` applies when the throttle is greater than `above`. The table
// must stay sorted from high to low, as both lookups below depend on that order.
struct Tier {
    float above;
    int speed;
};
// The throttle law: the first tier whose threshold the throttle exceeds.
constexpr Tier kTiers[] = {{9.5f, 250}, {9.0f, 240}, {8.5f, 230}, {8.0f, 220}, {7.5f, 210}, {7.0f, 195}, {6.5f, 180},
                           {6.0f, 165}, {5.5f, 150}, {5.0f, 135}, {4.5f, 120}, {4.0f, 105}, {3.5f, 90},  {3.0f, 75},
                           {2.5f, 60},  {2.0f, 45},  {1.5f, 30},  {1.0f, 15},  {0.5f, 10}};

constexpr Color kWhite{1, 1, 1, 1};
// Marks the last 15 seconds on the clock and the flash of a broken speed limit.
constexpr Color kLowTime{1, 0.1411f, 0, 1};

}  // namespace

// Minutes and seconds, two digits each: 125 gives "02:05". Negative time shows as "00:00", and
// from 100 minutes on the first part simply grows wider.
std::string GamePlayManager::clockText(int totalSeconds) {
    int s = std::max(totalSeconds, 0);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

// A throttle of 6.2 first exceeds the 6.0 tier, which gives 165, or 150 for a train capped at 150.
// Below 0.5 the target is 0. At exactly 0.5 neither test holds, so the previous target stays.
int GamePlayManager::throttleTarget(float v, int cap, int previous) {
    for (const Tier& t : kTiers)
        if (v > t.above) return std::min(t.speed, cap);
    if (v < 0.5f) return 0;
    return previous;
}

// Finds the lowest threshold whose tier still reaches the cap, by letting later and lower tiers
// overwrite earlier ones. A cap of 150 gives 5.5, and the throttle must go above that value to get
// full speed. A cap over 250 matches no tier and gives 10.
float GamePlayManager::throttleAtCap(int cap) {
    float at = 10;
    for (const Tier& t : kTiers)
        if (t.speed >= cap) at = t.above;
    return at;
}

void GamePlayManager::awake() {
    // The first manager to wake keeps the role; a second one does not replace it.
    if (!instance) instance = this;
}

void GamePlayManager::onDestroy() {
    // Only the registered manager clears the pointer, so destroying a spare one leaves the active
    // one reachable.
    if (instance.get() == this) instance.reset();
}

void GamePlayManager::start() {
    if (FBAds::instance) FBAds::instance->HideBanner_ADS();
    RACING_AI_STOP_BOOL = true;
    lastTurnWarned.clear();
    aiIndex = 0;
    // Again at the scene's start, for a level scene loaded without the loading scene (--scene);
    // the judging begins here, from 100.
    GameManager::startJourney();
    GameManager::accuracy = 100;
    StopJudge::reset();
    difficulty = Difficulty::current();
    // Replaces the scene's own limit with the one for this difficulty. This has to happen before
    // the labels below are filled and before startTimer() copies `timer`; the clock itself starts
    // to run only at the green light.
    timer = Difficulty::timeLimit(timer, difficulty);
    lightHandling();
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) {
        sound->Loading_SC_Sound_Stop();
        sound->Game_PlaySound_Start();
    }
    minutes = static_cast<float>(timer / 60);
    seconds = static_cast<float>(timer % 60);
    setLabel(timerLbl, clockText(timer));
    // The stored flag stays 0 until DesableTutorial() writes 100, so the tutorial returns on each
    // start until it has been closed once.
    if (runtime().store().getInt(SaveKeys::kFirstTimeTutorial) == 0) startRoutine("ShowTutorial", ShowTutorial(0.3f));
    if (otherSoundEffect) otherSoundEffect->setVolume(0.4f);
}

void GamePlayManager::update() {
    Train_Slider_Val = throttle() * 10;
    setLabel(accuracyLbl, std::to_string(GameManager::accuracy));
}

void GamePlayManager::onApplicationPause(bool) {
    if (auto* h = hud()) h->buttonClicked("pauseBtn");
}

float GamePlayManager::throttle() const {
    return speedUpSlider ? speedUpSlider->value() : 0.0f;
}

void GamePlayManager::setLabel(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

// ---- throttle and speed ramp ----

void GamePlayManager::trainSpeedslider() {
    float v = throttle();
    // The train's top speed matters only above 0.5, the lowest threshold. At or below it no tier
    // applies, so the store is not read.
    int cap = v > 0.5f
                  ? runtime().store().getInt(SaveKeys::trainSpeed(runtime().store().getInt(SaveKeys::kSelectedTrain)))
                  : 0;
    maxSpeed = throttleTarget(v, cap, maxSpeed);
    increaseOrDecreaseTrainSpeed();
}

void GamePlayManager::increaseOrDecreaseTrainSpeed() {
    float v = throttle();
    // Only a moved slider restarts the ramp, and the pending step is cancelled first; otherwise
    // two chains of steps would run at once and the speed would change too fast.
    if (v != currentSliderValue) {
        cancelInvoke("waitForSpeedLabelIncrease");
        invoke("waitForSpeedLabelIncrease", 0.15, [this] { waitForSpeedLabelIncrease(); });
    }
    currentSliderValue = v;
}

// Moves the speed by 1 towards maxSpeed and books the next step 0.25 s later. From 0 to 60 takes
// 60 steps: 0.15 s to the first, then 59 times 0.25 s, about 14.9 s. At the target no step is
// booked, so the next slider move has to start the ramp again.
void GamePlayManager::waitForSpeedLabelIncrease() {
    if (GameManager::isGameOver) return;
    if (GameManager::speed < maxSpeed)
        GameManager::speed += 1;
    else if (GameManager::speed > maxSpeed)
        GameManager::speed -= 1;
    else
        return;
    setLabel(speedLabel, std::to_string(GameManager::speed));
    invoke("waitForSpeedLabelIncrease", 0.25, [this] { waitForSpeedLabelIncrease(); });
}

// ---- countdown ----

void GamePlayManager::startTimer() {
    // secTimer counts down while `timer` keeps the full limit, from which the elapsed time is
    // worked out.
    secTimer = timer;
    startRoutine("waitForStartTimer", waitForStartTimer());
}

// Counts one second, then starts itself again. What is left lives in secTimer and not in the
// routine, so a station stop can end the routine and a new one goes on from the same second.
Routine GamePlayManager::waitForStartTimer() {
    co_await wait(1.0);
    if (GameManager::isGameOver) co_return;  // the journey has ended: the clock stops here
    secTimer -= 1;
    minutes = static_cast<float>(secTimer / 60);
    seconds = static_cast<float>(secTimer % 60);
    setLabel(timerLbl, clockText(secTimer));
    // Time used so far: a limit of 300 with 290 left shows "00:10".
    setLabel(totalTimeLbl, clockText(timer - secTimer));
    if (timerLbl) timerLbl->color = secTimer <= 15 ? kLowTime : kWhite;
    if (secTimer <= 0) {
        if (auto* h = hud()) h->gameOver("Time Over");
        GameManager::failReason = "Time Over";
    } else if (!GameManager::isGameOver) {
        // The game may have ended by other means during this second, so the flag is tested before
        // another one is started.
        startRoutine("waitForStartTimer", waitForStartTimer());
    }
}

// ---- start, signal icon, message panel ----

void GamePlayManager::showSignal(std::size_t sprite) {
    setShown(signalImg_BG_OBJ, true);
    if (signalImg) {
        signalImg->enabled = true;
        // An index outside the scene's sprite list leaves the picture as it was.
        if (sprite < signalSprite.size()) signalImg->sprite = signalSprite[sprite];
    }
}

void GamePlayManager::hideSignal() {
    if (signalImg) signalImg->enabled = false;
    setShown(signalImg_BG_OBJ, false);
}

void GamePlayManager::showMessage(const std::string& text) {
    // The text travels through GameManager::msgDisplay, so the countdown can change it while the
    // panel stays open.
    GameManager::msgDisplay = text;
    setShown(messageDisplayObject, true);
}

// Sets the waiting state: empty message, first station camera, waiting object and signal sprite 0.
// waitForGreenLight() then undoes it step by step.
void GamePlayManager::lightHandling() {
    showMessage("");
    if (!cameraObject.empty() && cameraObject[0]) cameraObject[0]->enabled = true;
    setShown(waitingObject, true);
    showSignal(0);
    startRoutine("waitForGreenLight", waitForGreenLight());
}

// Switches off every station view. Departures call this before they enable the HUD's first train
// camera, so that no station camera stays on beside it.
void GamePlayManager::cameraReDeclaraction() {
    for (auto& cam : cameraObject)
        if (cam) cam->enabled = false;
}

// Released by the start lights or at the end of a station stop: the common part.
void GamePlayManager::releaseTrain() {
    showMessage("You May Proceed");
    // Only the picture changes here, because showSignal(0) has already made the icon visible.
    // waitForSignalLightOFF() must follow to take the icon and the message away.
    if (signalImg && signalSprite.size() > 2) signalImg->sprite = signalSprite[2];
}

// Timeline from the scene's start: "3" after 1 s, "2" after 2 s, "1" after 3 s, the player's train
// released after 4 s and the racing opponent after 5 s.
Routine GamePlayManager::waitForGreenLight() {
    co_await wait(1.0);
    GameManager::msgDisplay = "3";
    if (otherSoundEffect && counterSound) otherSoundEffect->playOneShot(counterSound);
    co_await wait(1.0);
    GameManager::msgDisplay = "2";
    co_await wait(1.0);
    GameManager::msgDisplay = "1";
    co_await wait(1.0);
    // Looked up after the waits, since the HUD could have changed or gone while the routine slept.
    GeneralFunctions* h = hud();
    if (GameManager::isSoundOnOff() && h && h->hornSound) h->hornSound->play();
    // Cleared before the clock and the over-speed check are started, as both give up when they
    // find it set. The speed ramp also does nothing until this point.
    GameManager::isGameOver = false;
    isTrainStart = true;
    releaseTrain();
    startTimer();
    setShown(waitingObject, false);
    cameraReDeclaraction();
    if (h && !h->variousTrainCamera.empty() && h->variousTrainCamera[0]) h->variousTrainCamera[0]->enabled = true;
    startRoutine("waitForOverSpeed", waitForOverSpeed());
    startRoutine("waitForSignalLightOFF", waitForSignalLightOFF());
    // The player gets a head start of one second over the racing opponent.
    co_await wait(1.0);
    if (Racing_Train_Obj)
        if (auto* racer = Racing_Train_Obj->getComponent<RACING_AITrainScript>()) racer->isAITrainStart = true;
}

Routine GamePlayManager::waitForSignalLightOFF() {
    co_await wait(3.0);
    setShown(messageDisplayObject, false);
    hideSignal();
}

// ---- over-speed check ----

void GamePlayManager::penalty() {
    // Taken before the deduction so the journey log gets the score on both sides of it.
    const int before = GameManager::accuracy;
    const int points = Difficulty::penaltyPoints(7, difficulty);
    // Never goes below 0: with 7 points to lose, 100 becomes 93 and 5 becomes 0.
    GameManager::accuracy = GameManager::accuracy < points ? 0 : GameManager::accuracy - points;
    JourneyLog::notePenalty(before, GameManager::accuracy);
    setLabel(accuracyLbl, std::to_string(GameManager::accuracy));
    // Heard and seen: a short alert, and the limit that was broken flashes.
    if (GameManager::isSoundOnOff() && otherSoundEffect && penaltyClip) otherSoundEffect->playOneShot(penaltyClip);
    // A second penalty during the flash starts it afresh; two flashes at once would overwrite each
    // other's colour.
    stopRoutines("waitForLimitFlash");
    startRoutine("waitForLimitFlash", waitForLimitFlash());
}

Routine GamePlayManager::waitForLimitFlash() {
    // With calmer motion it flashes once a second (over 2 Hz can trouble some players).
    const bool calm = ComfortSettings::reducedMotion();
    // Six steps alternate the warning colour and white, so two steps make one flash. That is three
    // flashes in 3 s with calmer motion, or in 1.2 s without.
    for (int i = 0; i < 6; ++i) {
        if (speedLimitLbl) speedLimitLbl->color = i % 2 == 0 ? kLowTime : kWhite;
        co_await wait(calm ? 0.5 : 0.2);
    }
    if (speedLimitLbl) speedLimitLbl->color = kWhite;
}

// Looks at the speed 3 s after it starts and then every 5 s (2 s here plus 3 s in the next round).
// Speeding between two looks goes unpunished, and speeding that lasts is punished at each look.
Routine GamePlayManager::waitForOverSpeed() {
    co_await wait(3.0);
    if (GameManager::isGameOver) co_return;
    if (Difficulty::overSpeedPunished(GameManager::speed, GameManager::speedLimit, difficulty)) penalty();
    // Driving below the minimum costs the same penalty. Here the difficulty sets only the points,
    // not whether it counts.
    if (GameManager::speed < GameManager::speedLimit_Min) penalty();
    co_await wait(2.0);
    startRoutine("waitForOverSpeed", waitForOverSpeed());
}

// ---- station stop ----

Routine GamePlayManager::newStationStopSign() {
    JourneyLog::noteStationStop();
    // Time spent at the platform is not taken from the player: the clock stops here and is started
    // again at departure.
    stopRoutines("waitForStartTimer");
    showSignal(0);
    showMessage("Waiting for passengers");
    cameraIndex += 1;
    // A scene with fewer station views than stops keeps the current view.
    if (cameraIndex >= 0 && cameraIndex < static_cast<int>(cameraObject.size()) && cameraObject[cameraIndex])
        cameraObject[cameraIndex]->enabled = true;
    setShown(waitingObject, true);
    co_await wait(10.0);
    GeneralFunctions* h = hud();
    // Tested after the ten seconds, so the last station also gets its full stop. The journey then
    // ends here, with the clock still stopped and no departure.
    if (GameManager::isGameCompleted) {
        if (h) h->levelCompleted();
        co_return;
    }
    releaseTrain();
    // Started directly and not through startTimer(), which would set secTimer back to the full
    // limit.
    startRoutine("waitForStartTimer", waitForStartTimer());
    if (GameManager::isSoundOnOff() && h && h->hornSound) h->hornSound->play();
    setShown(waitingObject, false);
    cameraReDeclaraction();
    if (h && !h->variousTrainCamera.empty() && h->variousTrainCamera[0]) h->variousTrainCamera[0]->enabled = true;
    // The check restarts with the departure; the one from the start (or the last stop) must
    // end here, or each over-speed would be punished twice.
    stopRoutines("waitForOverSpeed");
    startRoutine("waitForOverSpeed", waitForOverSpeed());
    startRoutine("waitForSignalLightOFF", waitForSignalLightOFF());
}

// ---- warnings ----

void GamePlayManager::Signal_Ahead() {
    // Without an argument the signal counts as not clear.
    Signal_Ahead(false);
}

void GamePlayManager::Signal_Ahead(bool clear) {
    // Drops the hide timer of an earlier warning. With one warning at 0 s and the next at 3 s, the
    // old timer would close the new message at 3.5 s; this way it stays until 6.5 s. The turn
    // warnings do the same.
    stopRoutines("waitFor_Delay_Messange");
    // A clear signal shows sprite 2 and goes away after 3 s. Otherwise sprite 0 stays up until
    // something else hides the icon, although the message still closes after 3.5 s.
    if (clear)
        startRoutine("waitFor_Delay_Signal_On", waitFor_Delay_Signal_On());
    else
        showSignal(0);
    showMessage("Signal Ahead");
    startRoutine("waitFor_Delay_Messange", waitFor_Delay_Messange());
}

void GamePlayManager::Turn_Left_Ahead() {
    lastTurnWarned = "left";
    stopRoutines("waitFor_Delay_Messange");
    showMessage("Left Turn Ahead");
    startRoutine("waitFor_Delay_Messange", waitFor_Delay_Messange());
}

void GamePlayManager::Turn_Right_Ahead() {
    lastTurnWarned = "right";
    stopRoutines("waitFor_Delay_Messange");
    showMessage("Right Turn Ahead");
    startRoutine("waitFor_Delay_Messange", waitFor_Delay_Messange());
}

Routine GamePlayManager::waitFor_Delay_Messange() {
    co_await wait(3.5);
    setShown(messageDisplayObject, false);
}

Routine GamePlayManager::waitFor_Delay_Signal_On() {
    showSignal(2);
    co_await wait(3.0);
    hideSignal();
}

// ---- computer trains and the racing opponent ----

void GamePlayManager::aiTrainTravels(int isFlag) {
    // A scene without computer trains has nothing to start, stop or clear.
    if (totalAITrain.empty()) return;
    // An index left outside the list falls back to the first train before it is used.
    if (aiIndex < 0 || aiIndex >= static_cast<int>(totalAITrain.size())) aiIndex = 0;
    const Ref<GameObject>& obj = totalAITrain[aiIndex];
    AITrainScript* ai = obj ? obj->getComponent<AITrainScript>() : nullptr;
    // 1 starts the current train, 2 stops it and moves on to the next, and 3 has it signal to the
    // player's train and shows the clear icon. Other values do nothing.
    if (isFlag == 1) {
        if (ai) ai->isAITrainStart = true;
    } else if (isFlag == 2) {
        if (ai) ai->isAITrainStart = false;
        aiIndex += 1;
    } else if (isFlag == 3) {
        if (ai) ai->signalOnForUserTrain();
        startRoutine("waitFor_Delay_Signal_On", waitFor_Delay_Signal_On());
    }
    // After the last train the turn goes back to the first: with two trains, flag 2 at index 1
    // gives 2, which becomes 0.
    if (aiIndex >= static_cast<int>(totalAITrain.size())) aiIndex = 0;
}

namespace {
// Null both without an opponent object and when that object lacks the script, so one test covers
// both cases.
RACING_AITrainScript* racer(const Ref<GameObject>& obj) {
    return obj ? obj->getComponent<RACING_AITrainScript>() : nullptr;
}
}  // namespace

void GamePlayManager::RAcing_AI_Speed_Limit() {
    // The routine is started on the opponent itself, so this manager's stopRoutines() does not
    // reach it.
    if (auto* r = racer(Racing_Train_Obj)) r->startRoutine("Decrease_Speed", r->Decrease_Speed());
}

void GamePlayManager::Racing_AI_STOP() {
    auto* r = racer(Racing_Train_Obj);
    // start() sets the flag and the first stop clears it, so repeated calls return here until it
    // is set again.
    if (!r || !RACING_AI_STOP_BOOL) return;
    RACING_AI_STOP_BOOL = false;
    r->isAITrainStart = false;
    r->SpeedDECRE = false;
}

void GamePlayManager::Racing_AI_START() {
    auto* r = racer(Racing_Train_Obj);
    if (!r) return;
    r->SpeedBool = false;
    r->SpeedDECRE = false;
    r->isAITrainStart = true;
    RACING_AI_STOP_BOOL = false;
}

// ---- crash ----

void GamePlayManager::trainAccedent(GameObject* struck) {
    // The wreck can touch the engine again as it settles: one crash, one explosion.
    if (crashed_ && GameManager::isGameOver) return;
    // The guard above needs both flags: if the journey is resumed and isGameOver is cleared, a new
    // crash counts again.
    crashed_ = true;
    // Read before it is set to 0 below, because the cab view lets its read-out fall from the speed
    // at the moment of impact.
    const int speed = GameManager::speed;
    GameManager::isGameOver = true;
    GameManager::speed = 0;
    if (cabCrashView) cabCrashView->play(speed, struck);
    Ref<GameObject> copy;
    if (blastObject) {
        Vec3 at = cylenderObject ? cylenderObject->transform().position() : blastObject->transform().position();
        // A copy is blown up and the template stays intact. It appears at cylenderObject when the
        // scene has one, otherwise where the template stands.
        GameObject& made = runtime().instantiate(*blastObject, at, blastObject->transform().rotation());
        made.setActive(true);
        if (auto* fx = made.getComponent<ParticleEffect>()) fx->play();
        copy = &made;
    }
    GeneralFunctions* h = hud();
    if (GameManager::isSoundOnOff() && h && h->trainBlastSound) h->trainBlastSound->play();
    startRoutine("waitForTrainAccedent", waitForTrainAccedent(copy));
}

// Leaves the explosion one second before the game-over panel. The Ref is passed by value so that
// the routine holds its own across the wait, and it is tested because there may have been no blast
// template.
Routine GamePlayManager::waitForTrainAccedent(Ref<GameObject> obj) {
    co_await wait(1.0);
    if (obj) runtime().destroy(*obj);
    if (auto* h = hud()) h->gameOver("Train Crash");
}

// ---- tutorial and hand pointers ----

Routine GamePlayManager::ShowTutorial(float f) {
    // The delay passed by start() is 0.3 s, so the panel opens before the countdown reaches its
    // first number. Time then stands still until DesableTutorial() sets the scale again.
    co_await wait(f);
    runtime().time().timeScale = 0;
    setShown(Tutorial_panel, true);
}

bool GamePlayManager::tutorialShowing() const {
    return Tutorial_panel && Tutorial_panel->activeSelf();
}

void GamePlayManager::DesableTutorial() {
    // Paused behind the tutorial (the app went to the background): the pause panel stays in charge.
    runtime().time().timeScale = GameManager::isGamePause ? 0 : 1;
    runtime().store().setInt(SaveKeys::kFirstTimeTutorial, 100);
    setShown(Tutorial_panel, false);
}

// Shows the hand for 0.75 s, hides it for 0.5 s and starts the matching routine again under its
// own name, so stopping that name ends the blinking. Both parameters are taken by value because
// the routine outlives the call, and references could dangle after the first wait.
Routine GamePlayManager::blinkHand(Ref<GameObject> hand, std::string routineName) {
    setShown(hand, true);
    co_await wait(0.75);
    setShown(hand, false);
    co_await wait(0.5);
    if (routineName == "waitForLeftHandTutorial")
        startRoutine(routineName, waitForLeftHandTutorial());
    else
        startRoutine(routineName, waitForRightHandTutorial());
}

Routine GamePlayManager::waitForLeftHandTutorial() {
    // Returns the routine made by blinkHand() and does not wait for it, so this is a plain
    // function. The name passed must equal its own, as blinkHand() picks the hand to repeat by it.
    return blinkHand(leftHandObject, "waitForLeftHandTutorial");
}

Routine GamePlayManager::waitForRightHandTutorial() {
    return blinkHand(rightHandObject, "waitForRightHandTutorial");
}

}  // namespace ml
