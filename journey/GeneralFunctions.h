#pragma once
// The HUD handler: every HUD button sends its command name to buttonClicked().
// In a level scene it sits on "AllScripts" with the journey controller and also
// reads the back and arrow keys, coasts the throttle down after a release,
// switches to the tunnel view, and ends the journey (gameOver, levelCompleted).
// The home scene has one too: level map selection, journey details, the sound
// and music switches and the return routing.
#include <functional>
#include <string>
#include <vector>

#include "ads/Reward.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ml {

class SettingsStore;

class GeneralFunctions : public Behaviour {
public:
    using Reward = ml::Reward;

    // The handler of the running scene, set when the scene starts.
    static inline Ref<GeneralFunctions> instance;

    // The level map belongs to the menus, which sit above this layer; the home
    // scene plugs its operations in here. Unset hooks skip their step.
    // Level_Manager.Unlock_Animation() of the map on this panel (return routing).
    static inline std::function<void(GameObject& levelMapPanel)> levelMapUnlockAnimation;
    // Level_Manager.instance.Current_LVL = no, then Unlock_Animation() (journey selection).
    static inline std::function<void(int no)> levelMapSelect;

    // Scene references.
    std::vector<Ref<GameObject>> popupBG;         // level: 2 failure, 3 completion, 4 pause, 5 exit
    std::vector<Ref<Camera>> variousTrainCamera;  // 0 default driving view, 2 tunnel view
    std::vector<std::string> lightOnOff;          // 0 light off, 1 light on
    Ref<Image> lightImg;                          // optional
    Ref<GameObject> fogLight;
    Ref<GameObject> detailsPanel;  // optional: while it shows, the end's advert waits
    Ref<GameObject> nightLamp;     // optional: the long beam lit from the start at night, switched with fogLight
    Ref<AudioSource> hornSound;   // optional
    Ref<AudioSource> breakSound;  // optional
    Ref<AudioSource> trainBlastSound;
    Ref<AudioSource> failSound;  // optional: the failure sting of the failure panel
    Ref<Label> racePlace;        // optional: the placing shown when a race is won
    Ref<Label> bestLine;         // optional: the personal best under the stars of the completion panel
    Ref<Label> gameOverMsg;
    std::vector<Ref<GameObject>> lockLevel;
    std::vector<Ref<GameObject>> unlockLevel;
    std::vector<Ref<GameObject>> starLevel;
    std::vector<Ref<Label>> detailsTxt;
    std::vector<std::string> changeSoundButtons;  // 0 sound on, 1 off, 2 music on, 3 off
    Ref<GameObject> soundButton;                  // optional
    Ref<GameObject> musicButton;                  // optional
    ClipRef buttonClip;                           // optional

    // Turn windows, opened and closed by the junction markers.
    bool isFirstRight = false;
    bool isSecondRight = false;
    bool isThirdRight = false;
    bool isFourthRight = false;
    bool isFirstLeft = false;
    bool isSecondLeft = false;
    bool isThirdLeft = false;

    int cameraCounter = 0;
    bool isLightOn = true;
    int INDEX = 0;
    std::string str1;         // brake-strength key of the selected train
    bool isGameOver = false;  // set 1 s after the journey ended; refuses "pauseBtn"
    float startTime = 0;      // game time of the last throttle release or coast-down step
    Reward reward = Reward::buyCoins;

    void start() override;
    void update() override;
    void onDestroy() override;

    // HUD commands.
    void buttonClicked(const std::string& name);
    void Camera_Tunnel_Enter();
    void Camera_Tunnel_Exit();
    Routine waitForEmargencyBreak();

    // Journey outcome.
    void gameOver(const std::string& msg);
    void levelCompleted();
    void scoreCalculation();
    Routine Int_ADS_Delay();

    // Journey catalogue and level map.
    void nextLeveldetails();
    void levelSelect(int no);
    void detailsOfLevels();
    void setLockUnlockButtons();

    // Scene flow.
    void loadingSceneLoaded();
    Routine waitForLavelLoading();

    // Ads (each does nothing without the ad wrapper).
    void ShowInterstialAds();
    void ShowBannerAds();
    void hideBannerAds();
    // The free-XP video: reward = buyCoins, then the rewarded video (the free-XP button
    // sets reward = freexp right after this call). True when the video came on screen.
    bool ShowVideo();

    // Sound and music switches.
    void onOffMusicSound();
    void soundOnOff();
    void musicOnOff();
    void buttonSoundOnOff();

    // The last journey number that has a level scene; "nextBtn" and the loading
    // step never go beyond it, although the unlock rule may reach 12.
    static constexpr int kLastJourney = 11;

private:
    void rightTurn();
    void leftTurn();
    void lightSwitch();
    void nextCamera();
    void nextJourney();
    void emergencyBrake();
    void coastDown();
    void addThrottle(float delta);
    int brakeStrength() const;
    SettingsStore& store() const;
    void showPanel(std::size_t index, bool shown);
    void disableDrivingCameras();
    void enableDrivingCamera(int index);
    void setCameraButtonInteractable(bool on);
    void keys();
    void padThrottle();
    float padTravel_ = 0;  // the pad trigger's travel last applied to the throttle

    bool journeyEnded_ = false;  // gameOver or levelCompleted has run in this scene
};

}  // namespace ml
