/*
 * Plays and stops the game's shared sound sources as the stored switches allow, and also handles
 * paying XP for a journey and the free-coin countdown. The first object to wake becomes the
 * instance and outlives scene changes, while later copies destroy themselves. Sound methods check
 * their switch first and do nothing for an empty source. The XP total and the countdown live in
 * the settings store, so each step reads them afresh.
 */
#include "audio/Sound_Manager.h"

#include "audio/MusicPlayer.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

Ref<Sound_Manager> Sound_Manager::instance;

namespace {

void play(const Ref<AudioSource>& s) {
    if (s) s->play();
}
void stop(const Ref<AudioSource>& s) {
    if (s) s->stop();
}
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// Searches by object name rather than through instance; null when there is no such object or it
// lacks this component.
Sound_Manager* Sound_Manager::find(const Runtime& runtime) {
    GameObject* o = runtime.find("SOUND");
    return o ? o->getComponent<Sound_Manager>() : nullptr;
}

void Sound_Manager::awake() {
    if (!instance) {
        instance = this;
        runtime().dontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        runtime().destroy(gameObject());
    }
}

void Sound_Manager::Game_PlaySound_Start() {
    if (!GameManager::isMusicOnOff() || !Playarea_BG) return;
    Playarea_BG->play();
    // Switching music off leaves this source at volume 0, so the level is set again on each start.
    Playarea_BG->setVolume(0.3f);
}

void Sound_Manager::Game_PlaySound_Stop() {
    if (GameManager::isMusicOnOff()) stop(Playarea_BG);
}

void Sound_Manager::BT_CLICK_Sound() {
    if (GameManager::isSoundOnOff()) play(BT_Sound);
}
void Sound_Manager::Alert_Open_Sound() {
    if (GameManager::isSoundOnOff()) play(BT_Sound_2);
}
void Sound_Manager::BT_BUY_CLICK_Sound() {
    if (GameManager::isSoundOnOff()) play(BT_Buy_Sound);
}
void Sound_Manager::BT_Unlock_LVL_Sound() {
    if (GameManager::isSoundOnOff()) play(Unlock_LVL_Sound);
}
void Sound_Manager::Loading_SC_Sound() {
    // One tune at a time: the loading tune carried from the home scene stands for this sound.
    if (GameManager::isSoundOnOff() && !MusicPlayer::loadingTunePlaying()) play(Loading_Sound);
}
void Sound_Manager::Loading_SC_Sound_Stop() {
    if (GameManager::isSoundOnOff()) stop(Loading_Sound);
}
void Sound_Manager::Rain_Sound_Start() {
    if (!GameManager::isSoundOnOff() || !Rain_Sound) return;
    Rain_Sound->play();
    // The sound switch mutes the rain by its volume; a later rainy journey is heard again.
    Rain_Sound->setVolume(1.0f);
}
void Sound_Manager::Rain_Sound_Stop() {
    if (GameManager::isSoundOnOff()) stop(Rain_Sound);
}
void Sound_Manager::BT_GetReward_Sound() {
    if (GameManager::isSoundOnOff()) play(Reward_Sound);
}
void Sound_Manager::BT_XP_NOT_Sound() {
    if (GameManager::isSoundOnOff()) play(Not_Enough_XP_Sound);
}
void Sound_Manager::LVL_Complete_Sound() {
    if (GameManager::isSoundOnOff()) play(LVL_Complete);
}

void Sound_Manager::BT_XP_Require_For_LVL_OPEN() {
    BT_CLICK_Sound();
    // Entry costs 100 XP: a total of 99 opens the first panel, exactly 100 the second.
    if (runtime().store().getInt(SaveKeys::kTotalXp) < 100)
        show(Not_Enough_Can, true);
    else
        show(LVL_Require_XP_Canvas, true);
}

void Sound_Manager::BT_FreeXP() {
    BT_CLICK_Sound();
    show(Not_Enough_Can, false);
}

void Sound_Manager::BT_XP_Require_Claim() {
    BT_CLICK_Sound();
    show(LVL_Require_XP_Canvas, false);
    SettingsStore& store = runtime().store();
    int xp = store.getInt(SaveKeys::kTotalXp);
    // The total is checked again at the moment of paying, so it cannot go below zero: 100 leaves
    // 0, while 99 pays nothing and loads nothing.
    if (xp < 100) return;
    store.setInt(SaveKeys::kTotalXp, xp - 100);
    // A single-scene load in the background that activates as soon as it is ready.
    xpEntryLoad = runtime().scenes().loadAsync("Loading");
    if (xpEntryLoad) xpEntryLoad->allowSceneActivation = true;
}

void Sound_Manager::FreeCoin_Disable() {
    startRoutine("FreeCoin_WaitDelay", FreeCoin_WaitDelay());
    // The routine waits a second before it reads the counter, so storing 180 after starting it is
    // early enough.
    runtime().store().setInt(SaveKeys::kFreecoinEnableTime, 180);
}

// Each run takes one second off the stored count and starts the next run. From 180, the 180th run
// stores 0 and the one after it ends the chain without storing.
Routine Sound_Manager::FreeCoin_WaitDelay() {
    co_await wait(1.0);
    SettingsStore& store = runtime().store();
    int left = store.getInt(SaveKeys::kFreecoinEnableTime);
    if (left < 1) co_return;
    store.setInt(SaveKeys::kFreecoinEnableTime, left - 1);
    startRoutine("FreeCoin_WaitDelay", FreeCoin_WaitDelay());
}

}  // namespace ml
