#include "journey/GeneralFunctions.h"

#include <algorithm>
#include <cmath>

#include "ads/FBAds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundSwitches.h"
#include "audio/Sound_Manager.h"
#include "journey/GamePlayManager.h"
#include "journey/Haptics.h"
#include "journey/JourneyCatalogue.h"
#include "journey/JourneyLog.h"
#include "journey/RunRecorder.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "state/Difficulty.h"
#include "state/GameManager.h"
#include "state/LinkedJourney.h"
#include "state/PersonalBests.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

// Null when no journey controller is registered, so callers test the result before they use it and
// fall back to a default or do nothing.
GamePlayManager* controller() {
    return GamePlayManager::instance.get();
}

}  // namespace

SettingsStore& GeneralFunctions::store() const {
    return runtime().store();
}

void GeneralFunctions::start() {
    instance = this;
    // The ad wrapper asks the running handler what the next rewarded video is for.
    FBAds::nextReward = [] { return instance ? instance->reward : Reward::buyCoins; };
    // The key shows what the lamp does: at night it starts lit, so the key starts on.
    const bool lit = nightLamp && nightLamp->activeSelf();
    isLightOn = !lit;
    if (fogLight) fogLight->setActive(lit);
    if (lightImg && lightOnOff.size() > 1) lightImg->sprite = lightOnOff[lit ? 1 : 0];
    isFirstRight = isSecondRight = isThirdRight = isFourthRight = false;
    isFirstLeft = isSecondLeft = isThirdLeft = false;
    runtime().device().keepScreenAwake(true);
    onOffMusicSound();
    if (store().getInt(SaveKeys::kNextLvlClick) == 1) {
        store().setInt(SaveKeys::kNextLvlClick, 0);
        showPanel(0, false);
        showPanel(2, true);
        if (popupBG.size() > 2 && popupBG[2] && levelMapUnlockAnimation) levelMapUnlockAnimation(*popupBG[2]);
    } else if (store().getInt(SaveKeys::kUpgradeScrClick) == 1) {
        store().setInt(SaveKeys::kUpgradeScrClick, 0);
        showPanel(0, false);
        showPanel(1, true);
    }
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->Loading_SC_Sound_Stop();
    runtime().audio().setListenerVolume(1);
    nextLeveldetails();
    INDEX = store().getInt(SaveKeys::kSelectedTrain);
    str1 = SaveKeys::trainBrake(INDEX);
}

void GeneralFunctions::onDestroy() {
    // Clears the slot only if it still points here: a handler started before this one is destroyed
    // has already taken it over and must not be wiped out.
    if (instance.get() == this) instance.reset();
}

// An index beyond the list or an unset entry is skipped, so scenes may fill different parts of the
// list. The same index can mean another panel in another scene: 2 is the failure panel in a level,
// but the level map when start() routes a return.
void GeneralFunctions::showPanel(std::size_t index, bool shown) {
    if (index < popupBG.size() && popupBG[index]) popupBG[index]->setActive(shown);
}

int GeneralFunctions::brakeStrength() const {
    return store().getInt(str1);
}

// The delta is in slider units, and one unit is ten percent of throttle: -0.5 takes off five
// percent.
void GeneralFunctions::addThrottle(float delta) {
    GamePlayManager* gp = controller();
    if (gp && gp->speedUpSlider) gp->speedUpSlider->setValue(gp->speedUpSlider->value() + delta);
}

// ---- per-frame step: keys, coast-down ----

void GeneralFunctions::update() {
    keys();
    coastDown();
}

namespace {
// Whether the HUD button `name` would take a tap: a key stands for it only then (the camera
// button is locked in tunnels, the turn keys at a passed junction). No such button: yes.
bool buttonUsable(const Runtime& runtime, const std::string& name) {
    GameObject* o = runtime.find(name);
    if (!o) return true;
    auto* b = o->getComponent<Button>();
    return o->activeInHierarchy() && (!b || b->interactable);
}
}  // namespace

// Keys act once per press (the key going down), never in every frame they are held.
void GeneralFunctions::keys() {
    Input& in = runtime().input();
    GamePlayManager* gp = controller();
    if (!gp) return;
    const Scene* scene = runtime().activeScene();
    const std::string sceneName = scene ? scene->name() : std::string();
    // Over the end panels the journey's details take the back key for themselves (to close),
    // and photo mode does (back to the pause panel).
    if (sceneName != "LoadingScene" && sceneName != "HomeScene" && gp->isTrainStart && in.getKeyDown(Key::Back) &&
        !runtime().find("debriefPanel") && !runtime().find("photoModeCanvas"))
        buttonClicked(GameManager::isGamePause ? "resumeBtn" : "pauseBtn");
    // The driving keys stand for HUD buttons that the pause panel and the tutorial cover; over
    // any panel (the end panels too) the arrows and Enter are the menu's.
    if (!GameManager::isGamePause && !gp->tutorialShowing() && !runtime().ui().focus().onPanel()) {
        if (in.getKeyDown(Key::Pause)) buttonClicked("pauseBtn");
        if (in.getKeyDown(Key::Up)) buttonClicked("AccClicked");
        if (in.getKeyDown(Key::Down)) buttonClicked("BreakClicked");
        if (in.getKeyDown(Key::Horn)) buttonClicked("hornBtn");
        if (in.getKeyDown(Key::Light)) buttonClicked("lightBtn");
        if (in.getKeyDown(Key::Camera) && buttonUsable(runtime(), "CameraBtn")) buttonClicked("cameraBtn");
        if (in.getKeyDown(Key::Left) && buttonUsable(runtime(), "LBtn")) buttonClicked("LBtn");
        if (in.getKeyDown(Key::Right) && buttonUsable(runtime(), "RBtn")) buttonClicked("RBtn");
    }
    // Releases always get through, so that nothing stays pressed across a pause.
    if (in.getKeyUp(Key::Up)) buttonClicked("AccRelease");
    if (in.getKeyUp(Key::Down)) buttonClicked("BreakRelease");
    padThrottle();
}

// A pad's right trigger is the throttle lever: its travel sets the throttle while it is
// pressed, and letting go starts the coast-down as letting go of "+" does.
void GeneralFunctions::padThrottle() {
    const float travel = runtime().input().padThrottle();
    GamePlayManager* gp = controller();
    Slider* slider = gp ? gp->speedUpSlider.get() : nullptr;
    const bool driving = gp && !GameManager::isGamePause && !gp->tutorialShowing() && !runtime().ui().focus().onPanel();
    if (travel > 0.05f && slider && driving) {
        if (std::abs(travel - padTravel_) > 0.01f) {
            stopRoutines("waitForEmargencyBreak");
            slider->setValue(slider->minValue + (slider->maxValue - slider->minValue) * travel);
            padTravel_ = travel;
        }
    } else if (padTravel_ > 0) {
        padTravel_ = 0;
        buttonClicked("AccRelease");
    }
}

void GeneralFunctions::coastDown() {
    double now = runtime().time().time;
    if (startTime == 0 || now <= startTime + 0.5) return;
    int v = GameManager::speed;
    int b = brakeStrength();
    if (v > 20) {
        GameManager::speed = v - b / 2;
        addThrottle(b > 9 ? -1.0f : -0.5f);
    } else if (v >= 11) {
        GameManager::speed = v - 5;
        addThrottle(-1.0f);
    } else if (v >= 2 && v <= 9) {
        GameManager::speed = v - 1;
        addThrottle(-1.0f);
    }
    startTime = static_cast<float>(now);
}

// ---- command table ----

void GeneralFunctions::buttonClicked(const std::string& name) {
    if (name == "homeBtn") {
        ShowInterstialAds();
        runtime().time().timeScale = 1;
        runtime().scenes().load("HomeScene");
    } else if (name == "hornBtn") {
        if (GameManager::isSoundOnOff() && hornSound) hornSound->play();
        Haptics::pulse(runtime().device());
    } else if (name == "playBtn") {
        loadingSceneLoaded();
    } else if (name == "retryBtn") {
        hideBannerAds();
        loadingSceneLoaded();
    } else if (name == "pauseBtn") {
        if (!isGameOver) {
            runtime().time().timeScale = 0;
            GameManager::isGamePause = true;
            showPanel(4, true);
            ShowBannerAds();
        }
    } else if (name == "resumeBtn") {
        // The first-run tutorial keeps the journey frozen until it is closed.
        GamePlayManager* gp = controller();
        runtime().time().timeScale = gp && gp->tutorialShowing() ? 0 : 1;
        runtime().audio().setListenerVolume(1);
        GameManager::isGamePause = false;
        showPanel(4, false);
        hideBannerAds();
    } else if (name == "lightBtn") {
        lightSwitch();
    } else if (name == "RBtn") {
        rightTurn();
    } else if (name == "LBtn") {
        leftTurn();
    } else if (name == "cameraBtn") {
        nextCamera();
    } else if (name == "BreakClicked") {
        emergencyBrake();
    } else if (name == "BreakRelease") {
        stopRoutines("waitForEmargencyBreak");
    } else if (name == "exitBtn") {
        showPanel(5, true);
    } else if (name == "nextBtn") {
        nextJourney();
    } else if (name == "upgradeBtn") {
        runtime().scenes().load("HomeScene");
        store().setInt(SaveKeys::kUpgradeScrClick, 1);
    } else if (name == "rateUsBtn") {
        runtime().device().openUrl(GameManager::gameURL);
    } else if (name == "AccClicked") {
        stopRoutines("waitForEmargencyBreak");
        addThrottle(0.5f);
    } else if (name == "AccRelease") {
        startTime = static_cast<float>(runtime().time().time);
    }
    // "shareBtn" and unknown names: nothing.
}

void GeneralFunctions::lightSwitch() {
    bool turnOn = isLightOn;
    std::size_t picture = turnOn ? 1 : 0;
    if (lightImg && picture < lightOnOff.size()) lightImg->sprite = lightOnOff[picture];
    if (fogLight) fogLight->setActive(turnOn);
    if (nightLamp) nightLamp->setActive(turnOn);
    isLightOn = !turnOn;
}

// One press answers one window, the earliest that qualifies, and closes it, so a second press at
// the same junction is not counted again. From the second window on, the turn before it must have
// been taken: with isThirdRight open but isSecondRightTurn false, the press does nothing.
void GeneralFunctions::rightTurn() {
    if (isFirstRight) {
        GameManager::isFirstRightTurn = true;
        isFirstRight = false;
    } else if (isSecondRight && GameManager::isFirstRightTurn) {
        GameManager::isSecondRightTurn = true;
        isSecondRight = false;
    } else if (isThirdRight && GameManager::isSecondRightTurn) {
        GameManager::isThridRightTurn = true;
        isThirdRight = false;
    } else if (isFourthRight && GameManager::isThridRightTurn) {
        GameManager::isFourthRightTurn = true;
        isFourthRight = false;
    }
}

// Works like rightTurn() with three windows. The two sides keep separate chains, so a right turn
// does not qualify a later left one.
void GeneralFunctions::leftTurn() {
    if (isFirstLeft) {
        GameManager::isFirstLeftTurn = true;
        isFirstLeft = false;
    } else if (isSecondLeft && GameManager::isFirstLeftTurn) {
        GameManager::isSecondLeftTurn = true;
        isSecondLeft = false;
    } else if (isThirdLeft && GameManager::isSecondLeftTurn) {
        GameManager::isThirdLeftTurn = true;
        isThirdLeft = false;
    }
}

// ---- cameras ----

void GeneralFunctions::disableDrivingCameras() {
    for (auto& cam : variousTrainCamera)
        if (cam) cam->enabled = false;
}

// Switches on one view without touching the others, so disableDrivingCameras() has to come first
// or two views stay enabled. An index out of range or an unset entry enables nothing.
void GeneralFunctions::enableDrivingCamera(int index) {
    if (index >= 0 && index < static_cast<int>(variousTrainCamera.size()) && variousTrainCamera[index])
        variousTrainCamera[index]->enabled = true;
}

void GeneralFunctions::nextCamera() {
    if (variousTrainCamera.empty()) return;
    disableDrivingCameras();
    cameraCounter += 1;
    // Wraps to the first view: with three cameras the counter goes 0, 1, 2, 0.
    if (cameraCounter >= static_cast<int>(variousTrainCamera.size())) cameraCounter = 0;
    enableDrivingCamera(cameraCounter);
}

void GeneralFunctions::setCameraButtonInteractable(bool on) {
    GameObject* obj = runtime().find("CameraBtn");
    if (!obj) return;
    if (auto* b = obj->getComponent<Button>()) b->interactable = on;
}

// cameraCounter is deliberately left alone, so that Camera_Tunnel_Exit() can return to the view
// the driver had chosen. The button is locked because nextCamera() would switch the tunnel view
// off; the camera key respects that lock through buttonUsable().
void GeneralFunctions::Camera_Tunnel_Enter() {
    disableDrivingCameras();
    enableDrivingCamera(2);
    setCameraButtonInteractable(false);
}

void GeneralFunctions::Camera_Tunnel_Exit() {
    disableDrivingCameras();
    enableDrivingCamera(cameraCounter);
    setCameraButtonInteractable(true);
}

// ---- emergency brake ----

void GeneralFunctions::emergencyBrake() {
    if (GameManager::isSoundOnOff() && breakSound) breakSound->play();
    Haptics::pulse(runtime().device());
    startRoutine("waitForEmargencyBreak", waitForEmargencyBreak());
}

// Takes one braking step at once, waits a second and starts itself again, until the speed is 10 or
// less or the routine is stopped. With strength 12 and nothing else changing the speed, 45 becomes
// 33, 21 and then 9, where the next run ends the chain.
Routine GeneralFunctions::waitForEmargencyBreak() {
    int v = GameManager::speed;
    int b = brakeStrength();
    if (v > 20) {
        GameManager::speed = v - b;
        addThrottle(b < 10 ? -0.5f : -1.0f);
    } else if (v > 10) {
        GameManager::speed = v - 10;
        addThrottle(-1.0f);
    } else {
        co_return;
    }
    co_await wait(1.0);
    startRoutine("waitForEmargencyBreak", waitForEmargencyBreak());
}

// ---- next journey ----

void GeneralFunctions::nextJourney() {
    // Only the end flags: this goes to the map, and the journey starts from the loading scene.
    GameManager::isGameOver = false;
    // The unlock rule may reach 12, but there is no journey beyond the last level
    // scene: the map then opens on the last journey.
    if (GameManager::levelNo < GameManager::getLevelUnlocked() && GameManager::levelNo < kLastJourney) {
        GameManager::levelNo += 1;
        store().setInt(SaveKeys::currentLvl(), GameManager::levelNo);
    }
    GameManager::isTrainStop = false;
    runtime().scenes().load("HomeScene");
    store().setInt(SaveKeys::kNextLvlClick, 1);
}

// ---- journey outcome ----

void GeneralFunctions::gameOver(const std::string& msg) {
    // A journey ends once: whatever fails after a completion or a failure changes nothing.
    if (journeyEnded_) return;
    journeyEnded_ = true;
    JourneyLog::noteEnd(false, msg);
    if (gameOverMsg) gameOverMsg->setText(msg);
    GameManager::isFirstRightTurn = false;
    GameManager::isFirstLeftTurn = false;
    GameManager::isGameOver = true;
    showPanel(2, true);
    if (GameManager::isSoundOnOff() && failSound) failSound->play();
    if (msg == "Signal Missed" || msg == "Train Crash") Haptics::pulse(runtime().device());
    startRoutine("Int_ADS_Delay", Int_ADS_Delay());
}

void GeneralFunctions::levelCompleted() {
    if (journeyEnded_) return;
    journeyEnded_ = true;
    JourneyLog::noteEnd(true, "");
    PersonalBests::Result best;
    {
        // The completion, its XP, its stars, the star total, the unlock and the personal bests
        // reach the file together.
        SettingsStore::Batch batch(store());
        GamePlayManager* gp = controller();
        const int elapsed = gp && gp->isTrainStart ? gp->timer - gp->secTimer : 0;
        const int difficulty = gp ? gp->difficulty : Difficulty::current();
        if (LinkedJourney::active()) {
            // A journey from a link earns no XP or stars and unlocks nothing (anyone can make one
            // that ends in a second): only its own bests and best run are kept, under its key.
            if (gp) gp->starEarn = 3;
            GameManager::Lvl_XP = 0;
            best = PersonalBests::recordLinked(LinkedJourney::key, elapsed, GameManager::accuracy, difficulty);
            RunRecorder::journeyCompleted(store(), difficulty);
        } else {
            scoreCalculation();
            best = PersonalBests::record(GameManager::levelNo, elapsed, GameManager::accuracy, difficulty);
            int need = store().getInt(SaveKeys::lvlNeedStar(GameManager::levelNo + 1));
            int have = store().getInt(SaveKeys::kAllLvlStar);
            int unlocked = GameManager::getLevelUnlocked();
            if (have >= need && GameManager::levelNo >= unlocked && unlocked <= 11)
                GameManager::setLevelUnlocked(unlocked + 1);
            RunRecorder::journeyCompleted(store(), difficulty);  // the best run lands with the stars, or not at all
        }
    }
    GameManager::isGameOver = true;
    if (bestLine) bestLine->setText(PersonalBests::completionLine(best));
    showPanel(3, true);
    // A race won: the placing under the stars.
    GamePlayManager* race = controller();
    if (racePlace) {
        bool raced = race && race->Racing_Train_Obj;
        racePlace->gameObject().setActive(raced);
        if (raced) racePlace->setText("You are on 1<size=25>st</size> rank");
    }
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->LVL_Complete_Sound();
    Haptics::doublePulse(runtime().device());
    startRoutine("Int_ADS_Delay", Int_ADS_Delay());
}

void GeneralFunctions::scoreCalculation() {
    GamePlayManager* gp = controller();
    // A completion is worth three stars whatever the accuracy; only the expert stars below depend
    // on it.
    if (gp) gp->starEarn = 3;
    int stars = gp ? gp->starEarn : 3;
    GameManager::Lvl_XP = 1000;
    const std::string completedKey = SaveKeys::lvlCompleted(store().getInt(SaveKeys::kTrainType));
    // The key is kept per train type and holds the highest completed journey plus one. Completing
    // journey 4 stores 5; replaying journey 2 afterwards compares 3 with 5 and leaves it.
    if (GameManager::levelNo + 1 >= store().getInt(completedKey))
        store().setInt(completedKey, GameManager::levelNo + 1);
    store().setInt(SaveKeys::kTotalXp, store().getInt(SaveKeys::kTotalXp) + GameManager::Lvl_XP);
    GameManager::setStarCalculate(GameManager::levelNo, stars);
    int all = 0;
    // The total is counted afresh from journeys 0 to 9 instead of being added to, so a replay
    // cannot count its stars twice. This journey's stars must already be set.
    for (int n = 0; n <= 9; ++n) all += GameManager::getStarCalculate(n);
    store().setInt(SaveKeys::kAllLvlStar, all);
    // Expert keeps its own stars, earned by accuracy (station stops included); the best run stays.
    if (Difficulty::judgesStops(gp ? gp->difficulty : Difficulty::current())) {
        const std::string expertKey = SaveKeys::levelStarsExpert(GameManager::levelNo);
        int earned = Difficulty::starsForAccuracy(GameManager::accuracy);
        if (earned > store().getInt(expertKey)) store().setInt(expertKey, earned);
    }
}

Routine GeneralFunctions::Int_ADS_Delay() {
    co_await wait(1.0);
    isGameOver = true;
    // A player reading the journey's details is not interrupted: the advert waits until they
    // are back on the end panel.
    while (detailsPanel && detailsPanel->activeInHierarchy()) co_await wait(0.25);
    ShowInterstialAds();
}

// ---- journey catalogue and level map ----

void GeneralFunctions::nextLeveldetails() {
    const JourneyDetails* d = journeyDetails(GameManager::levelNo);
    // A number without a catalogue entry leaves the details of the previous journey in place.
    if (!d) return;
    GameManager::fromStationName = std::string(d->fromStationName);
    GameManager::toStationName = std::string(d->toStationName);
    GameManager::totalTimeDisplay = std::string(d->totalTimeDisplay);
    GameManager::totalStartion = 1;
}

void GeneralFunctions::levelSelect(int no) {
    // Set before the calls below, since nextLeveldetails() looks the journey up by this number.
    GameManager::levelNo = no;
    store().setInt(SaveKeys::currentLvl(), GameManager::levelNo);
    if (levelMapSelect) levelMapSelect(GameManager::levelNo);
    nextLeveldetails();
}

void GeneralFunctions::detailsOfLevels() {
    const JourneyDetails* d = journeyDetails(GameManager::levelNo);
    if (d && !detailsTxt.empty() && detailsTxt[0]) detailsTxt[0]->setText(std::string(d->name));
    nextLeveldetails();
}

// Starts from everything locked and starless, then opens the journeys that qualify, so it can be
// called again after progress changes.
void GeneralFunctions::setLockUnlockButtons() {
    for (auto& o : lockLevel)
        if (o) o->setActive(true);
    for (auto& o : starLevel)
        if (o) o->setActive(false);
    int unlocked = GameManager::getLevelUnlocked();
    // The three lists may differ in length and the loop runs to the longest, so each access checks
    // its own list.
    auto shown = [](std::vector<Ref<GameObject>>& v, int i, bool on) {
        if (i < static_cast<int>(v.size()) && v[i]) v[i]->setActive(on);
    };
    // Every journey of the map alike: a completed one (or one holding stars, the last
    // journey included) shows its stars; a locked one shows none.
    const int n = static_cast<int>(std::max({lockLevel.size(), unlockLevel.size(), starLevel.size()}));
    for (int i = 0; i < n; ++i) {
        // With 3 unlocked, entries 0 to 2 open; entry 5 stays locked unless it already holds
        // stars.
        if (i >= unlocked && GameManager::getStarCalculate(i) <= 0) continue;
        shown(lockLevel, i, false);
        shown(unlockLevel, i, true);
        shown(starLevel, i, true);
    }
    detailsOfLevels();
}

// ---- scene flow ----

void GeneralFunctions::loadingSceneLoaded() {
    if (MusicPlayer::instance) MusicPlayer::instance->loadingSceneMusic();
    runtime().time().timeScale = 1;
    // Only the speed: a retry presses this in the ended journey's scene, which runs one more
    // frame; the loading scene starts the journey.
    GameManager::speed = 0;
    // A journey number past the last level scene (reachable through unlocking) plays the last journey.
    if (GameManager::levelNo > kLastJourney) GameManager::levelNo = kLastJourney;
    startRoutine("waitForLavelLoading", waitForLavelLoading());
}

Routine GeneralFunctions::waitForLavelLoading() {
    co_await nextFrame();
    runtime().scenes().load("Loading");
}

// ---- ads ----

void GeneralFunctions::ShowInterstialAds() {
    if (FBAds::instance) FBAds::instance->ShowInterstitial();
}

void GeneralFunctions::ShowBannerAds() {
    if (FBAds::instance) FBAds::instance->Show_Banner_ADS();
}

void GeneralFunctions::hideBannerAds() {
    if (FBAds::instance) FBAds::instance->HideBanner_ADS();
}

bool GeneralFunctions::ShowVideo() {
    if (!FBAds::instance) return false;
    // Set before the video is requested, because the hook installed in start() reads this field
    // when the ad wrapper asks what to pay out. Without a wrapper the field keeps its old value.
    reward = Reward::buyCoins;
    return FBAds::instance->ShowRewardedVideo();
}

// ---- sound and music switches ----

namespace {
// Built anew for each call from the current scene references, so the handler keeps no second copy
// that could go stale. Without a journey controller the effect source is passed as an empty
// reference.
SoundSwitches switchesOf(const GeneralFunctions& h) {
    GamePlayManager* gp = controller();
    return SoundSwitches{h.soundButton, h.musicButton, h.changeSoundButtons, h.buttonClip,
                         gp ? gp->otherSoundEffect : Ref<AudioSource>()};
}
}  // namespace

void GeneralFunctions::onOffMusicSound() {
    switchesOf(*this).onOffMusicSound();
}
void GeneralFunctions::soundOnOff() {
    switchesOf(*this).soundOnOff(runtime());
}
void GeneralFunctions::musicOnOff() {
    switchesOf(*this).musicOnOff(runtime());
}
void GeneralFunctions::buttonSoundOnOff() {
    switchesOf(*this).buttonSoundOnOff(runtime());
}

}  // namespace ml
