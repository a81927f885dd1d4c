#pragma once
// The controller of one journey, on the level scene's "AllScripts" object: the
// throttle law and speed ramp, the journey countdown, the HUD labels, the start
// lights and the other timed sequences, the operations the track-side markers
// call (warnings, computer trains, racing opponent, crash) and the app pause.
#include <string>
#include <vector>

#include "journey/CabCrashView.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace ml {

class GamePlayManager : public Behaviour {
public:
    // The controller of the running level scene; the first one keeps it.
    static inline Ref<GamePlayManager> instance;
    // Throttle in percent (slider value × 10), rewritten every frame.
    static inline float Train_Slider_Val = 0;

    // Scene references (set by the level scene, never written here).
    std::vector<Ref<Camera>> cameraObject;      // 0: held at the start; 1, 2, …: station views
    std::vector<std::string> signalSprite;      // 0 stop, 2 proceed
    std::vector<Ref<GameObject>> totalAITrain;  // each with an AITrainScript
    Ref<Slider> speedUpSlider;                  // 0 to 10
    Ref<Label> speedLabel;
    Ref<Label> timerLbl;
    Ref<Label> totalTimeLbl;
    Ref<Label> accuracyLbl;
    Ref<AudioSource> otherSoundEffect;
    ClipRef counterSound;
    Ref<GameObject> waitingObject;
    Ref<GameObject> messageDisplayObject;
    Ref<GameObject> blastObject;     // template copied at a crash
    Ref<GameObject> cylenderObject;  // where the explosion shows
    Ref<CabCrashView> cabCrashView;  // optional: the crash as the driver sees it
    Ref<GameObject> boatObject;      // with an AITrainScript
    Ref<GameObject> FlyingPlaneObj;  // with an AITrainScript
    Ref<GameObject> leftHandObject;
    Ref<GameObject> rightHandObject;
    Ref<Image> signalImg;
    Ref<GameObject> signalImg_BG_OBJ;  // optional
    Ref<GameObject> Racing_Train_Obj;  // optional, with a RACING_AITrainScript
    Ref<GameObject> Tutorial_panel;    // optional
    int timer = 0;                     // time limit in seconds (on the chosen difficulty once started)
    // The difficulty of this journey (state/Difficulty.h), read when it starts.
    int difficulty = 1;

    // Run-time state.
    int secTimer = 0;
    float minutes = 0;
    float seconds = 0;
    int maxSpeed = 0;
    float currentSliderValue = 0;
    int cameraIndex = 0;
    int aiIndex = 0;
    bool RACING_AI_STOP_BOOL = true;
    bool isTrainStart = false;
    int starEarn = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    // Throttle.
    void trainSpeedslider();
    void increaseOrDecreaseTrainSpeed();
    void waitForSpeedLabelIncrease();
    // The target speed the throttle law picks for slider value v under cap `cap`;
    // `previous` is kept when v is exactly 0.5.
    static int throttleTarget(float v, int cap, int previous);
    // The lowest throttle at which the law reaches a top speed of `cap` (past it the throttle
    // asks for no more); the full throttle when no tier reaches it.
    static float throttleAtCap(int cap);

    // Countdown and start.
    void startTimer();
    Routine waitForStartTimer();
    void lightHandling();
    void cameraReDeclaraction();

    // Markers.
    void aiTrainTravels(int isFlag);
    void trainAccedent(GameObject* struck = nullptr);  // struck: what the engine ran into
    void RAcing_AI_Speed_Limit();
    void Racing_AI_STOP();
    void Racing_AI_START();
    // The way the last turn warning pointed ("left", "right"; empty before the first).
    static inline std::string lastTurnWarned;
    // The over-speed penalty: its alert and the speed-limit label that flashes (optional).
    ClipRef penaltyClip;
    Ref<Label> speedLimitLbl;
    Routine waitForLimitFlash();
    void Signal_Ahead();
    void Signal_Ahead(bool clear);  // clear: the signal already shows green
    void Turn_Left_Ahead();
    void Turn_Right_Ahead();

    // Timed sequences.
    Routine waitForGreenLight();
    Routine waitForOverSpeed();
    Routine waitForSignalLightOFF();
    Routine newStationStopSign();  // started by the level scene at a station
    Routine waitFor_Delay_Messange();
    Routine waitFor_Delay_Signal_On();
    Routine waitForTrainAccedent(Ref<GameObject> obj);
    Routine ShowTutorial(float f);
    void DesableTutorial();
    bool tutorialShowing() const;
    Routine waitForLeftHandTutorial();
    Routine waitForRightHandTutorial();

    // "mm:ss" with two digits each.
    static std::string clockText(int totalSeconds);

private:
    bool crashed_ = false;
    void penalty();
    void showSignal(std::size_t sprite);
    void hideSignal();
    void showMessage(const std::string& text);
    void setLabel(const Ref<Label>& label, const std::string& text);
    float throttle() const;
    void releaseTrain();
    Routine blinkHand(Ref<GameObject> hand, std::string routineName);
};

}  // namespace ml
