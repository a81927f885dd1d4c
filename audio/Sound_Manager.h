#pragma once
// The persistent sound object "SOUND": interface sounds, the loading sound, the rain and
// the journey music, plus two small economy helpers that scene controls may wire to.
// The first "SOUND" object to appear survives every scene load; later copies remove
// themselves. Each sound is gated by its switch at the moment of the call: with the
// switch off the operation does nothing, stopping included.
#include <memory>

#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneManager.h"

namespace ml {

class Runtime;

class Sound_Manager : public Behaviour {
public:
    static Ref<Sound_Manager> instance;

    Ref<AudioSource> BT_Sound;             // button click
    Ref<AudioSource> BT_Sound_2;           // alert open
    Ref<AudioSource> BT_Buy_Sound;         // purchase click
    Ref<AudioSource> Unlock_LVL_Sound;     // journey unlocked
    Ref<AudioSource> Loading_Sound;        // loading scene
    Ref<AudioSource> Reward_Sound;         // reward collected
    Ref<AudioSource> Not_Enough_XP_Sound;  // not enough XP
    Ref<AudioSource> LVL_Complete;         // journey completed
    Ref<AudioSource> Rain_Sound;           // rain of the rainy journeys
    Ref<AudioSource> Playarea_BG;          // journey music
    Ref<GameObject> LVL_Require_XP_Canvas; // offer to enter a journey for 100 XP
    Ref<GameObject> Not_Enough_Can;        // XP does not suffice

    void awake() override;

    // Music-gated.
    void Game_PlaySound_Start();
    void Game_PlaySound_Stop();
    // Sound-gated.
    void BT_CLICK_Sound();
    void Alert_Open_Sound();
    void BT_BUY_CLICK_Sound();
    void BT_Unlock_LVL_Sound();
    void Loading_SC_Sound();
    void Loading_SC_Sound_Stop();
    void Rain_Sound_Start();
    void Rain_Sound_Stop();
    void BT_GetReward_Sound();
    void BT_XP_NOT_Sound();
    void LVL_Complete_Sound();
    // XP entry for scene controls (no free-entry key is written).
    void BT_XP_Require_For_LVL_OPEN();
    void BT_FreeXP();
    void BT_XP_Require_Claim();
    // Integer free-bonus countdown: 180 seconds, one step per second, across scenes.
    void FreeCoin_Disable();

    // The background load started by BT_XP_Require_Claim (held until the loading scene runs).
    std::shared_ptr<AsyncLoad> xpEntryLoad;

    // The "SOUND" object's manager in the runtime's scenes, or null.
    static Sound_Manager* find(const Runtime& runtime);

private:
    Routine FreeCoin_WaitDelay();
};

}  // namespace ml
