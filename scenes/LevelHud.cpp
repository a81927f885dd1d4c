#include "scenes/LevelHud.h"
// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <string>

#include "ads/FBAds.h"
#include "ads/RateUS_Share.h"
#include "audio/Sound_Manager.h"
#include "journey/CabCrashView.h"
#include "scenes/ComfortCanvas.h"
#include "scenes/PhotoModeHud.h"
#include "scenes/DebriefUi.h"
#include "scenes/HudDressing.h"
#include "scenes/SceneWiring.h"
#include "scenes/StopDistanceHud.h"
#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "journey/JourneyLog.h"
#include "journey/TextLabelUpdateScript.h"
#include "menus/Complete_Dialog.h"
#include "menus/Counter.h"
#include "platform/AudioSource.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "scenes/ComfortCanvas.h"
#include "scenes/DebriefUi.h"
#include "scenes/HudDressing.h"
#include "scenes/StopDistanceHud.h"
#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "state/ComfortSettings.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

// Marks on the throttle where the chosen train's top speed is reached: past it the law asks
// for no more speed. Read when the journey starts, so it moves with the speed upgrades.
class ThrottleCap : public Behaviour {
public:
    Ref<Slider> slider;
    void start() override {
        if (!slider) return;
        SettingsStore& store = runtime().store();
        int top = store.getInt(SaveKeys::trainSpeed(store.getInt(SaveKeys::kSelectedTrain)));
        slider->capValue = top > 0 ? GamePlayManager::throttleAtCap(top) : -1;
    }
};

// The look: scenes/UiStyle.h.
using namespace style;

// Layout of the driving HUD (1280 x 720):
//   top left     speed card, route-progress card below it (distance, XP, bars, train picture)
//   top centre   journey, remaining and elapsed time; the signal icon beside it; messages below
//   top right    accuracy card, pause key
//   right        throttle percentage over the vertical throttle; "+" and BRAKE keys under it
//   left         steering slider over the turn keys
//   bottom       horn, head light and camera keys; the waiting notice above them
constexpr Vec2 kTurnKey{112, 112};
constexpr Vec2 kSmallKey{90, 90};  // 48 CSS px on a landscape phone 390 px tall
constexpr float kBottomRowY = 720 - kM - 112;  // top of the turn, "+" and BRAKE keys

// How to drive, in the words of the controls the player has: a phone's player has only the
// on-screen keys. `runtime`: the one the scene is built for, null for a scene made by hand.
std::string tutorialText(Runtime* runtime) {
    bool touch = runtime && runtime->device().hasTouchScreen();
    // The left-handed HUD has the throttle on the left and the turn keys on the right.
    bool left = ComfortSettings::leftHanded();
    return std::string("Slide the throttle on the ") + (left ? "left" : "right") +
           " up to speed up. Hold BRAKE to slow down. Obey the signals and speed boards, take turns with " +
           (touch ? std::string("the LEFT and RIGHT keys at the bottom ") + (left ? "right" : "left")
                  : std::string("the arrow keys")) +
           " and reach the end in time.";
}

UiNode hudTree() {
    return {
        .name = "HudRoot",
        .kind = UiKind::Empty,
        .place = fill(),
        .children = {
            card("speedPanel", at(kTopLeft, {kM, kM}, {320, 112}),
                 {
                     label("speedLabel", at(kTopLeft, {18, 2}, {132, 72}), "0", 60, TextAlign::Right),
                     label("speedUnit", at(kTopLeft, {156, 40}, {70, 32}), "km/h", 24, TextAlign::Left, kMuted),
                     label("speedCaption", at(kTopLeft, {18, 78}, {200, 28}), "SPEED", 24, TextAlign::Left, kMuted),
                     card("speedBand", at(kTopRight, {-10, 10}, {96, 92}),
                          {
                              label("speedBandCaption", at(kTop, {0, 6}, {88, 28}), "LIMIT", 24, TextAlign::Center,
                                    kMuted),
                              label("SpeedLimitTxt", at(kTop, {0, 36}, {92, 44}), "0-50", 26),
                          },
                          kInset),
                 }),
            card("timePanel", at(kTop, {0, kM}, {248, 112}),
                 {
                     label("Level_No_Show", at(kTop, {0, 2}, {230, 28}), "Level 1", 24, TextAlign::Center, kMuted),
                     label("timerLbl", at(kTop, {0, 30}, {230, 52}), "00:00", 40),
                     label("elapsedCaption", at(kTop, {-62, 82}, {110, 28}), "ELAPSED", 24, TextAlign::Right, kMuted),
                     label("totalTimeLbl", at(kTop, {50, 82}, {100, 28}), "00:00", 24, TextAlign::Left),
                 }),
            card("signalImg_BG_OBJ", at(kTop, {180, kM}, {80, 112}),
                 {
                     {.name = "signalImg",
                      .kind = UiKind::Image,
                      .place = fill(10, 10, 10, 10),
                      .sprite = "signal_stop",
                      .raycast = false},
                 }),
            card("messageDisplayObject", at(kTop, {0, 144}, {560, 64}),
                 {
                     label("ObservationLbl", fill(16, 4, 16, 4), "", 34),
                 }),
            card("accuracyPanel", at(kTopRight, {-(kM + kSmallKey.x + 12), kM}, {176, 112}),
                 {
                     label("accuracyCaption", at(kTop, {0, 6}, {160, 28}), "ACCURACY", 24, TextAlign::Center, kMuted),
                     label("accuracyLbl", at(kTop, {0, 34}, {160, 66}), "100", 52),
                 }),
            iconKey("pauseBtn", at(kTopRight, {-kM, kM}, kSmallKey), "pause"),
            // Throttle: percentage over the slider, then the "+" nudge and the brake.
            label("Exc_Percent_TXT", at(kTopRight, {-kM, 128}, {112, 40}), "0%", 30),
            {.name = "speedUpSlider",
             .kind = UiKind::Slider,
             .place = at(kTopRight, {-(kM + 19), 214}, {90, 300}),  // 48 CSS px wide on a phone
             .color = kGo,
             .minValue = 0,
             .maxValue = 10,
             .value = 0,
             .vertical = true},
            iconKey("AccClicked", at(kBottomRight, {-(kM + 128 + 16), -kM}, kTurnKey), "plus", kGo, 0.24f),
            captionKey("BreakClicked", at(kBottomRight, {-kM, -kM}, {128, 112}), "brake", "BRAKE", kStop, 30),
            // Turns: the keys, their tutorial pointers (finger on the key) and the steering slider.
            iconKey("LBtn", at(kBottomLeft, {kM, -kM}, kTurnKey), "arrow_left"),
            iconKey("RBtn", at(kBottomLeft, {kM + 112 + 16, -kM}, kTurnKey), "arrow_right"),
            {.name = "leftHandObject",
             .kind = UiKind::Image,
             .place = at(kBottomLeft, {kM + 28, -kM}, {64, 64}),
             .sprite = "hand_pointer",
             .color = kGold,
             .active = false,
             .raycast = false},
            {.name = "rightHandObject",
             .kind = UiKind::Image,
             .place = at(kBottomLeft, {kM + 156, -kM}, {64, 64}),
             .sprite = "hand_pointer",
             .color = kGold,
             .active = false,
             .raycast = false},
            // Bottom centre: horn, head light, camera; the waiting notice above them.
            iconKey("hornBtn", at(kBottom, {-104, -kM}, kSmallKey), "horn"),
            iconKey("lightBtn", at(kBottom, {0, -kM}, kSmallKey), "headlight_off"),
            iconKey("CameraBtn", at(kBottom, {104, -kM}, kSmallKey), "camera"),
            card("waitingObject", at(kBottom, {0, -(kM + kSmallKey.y + 20)}, {360, 56}),
                 {
                     label("waitingLbl", fill(), "Please wait", 28, TextAlign::Center, kInk),
                 },
                 kAmber),
        }};
}

std::vector<UiNode> panelTrees(Runtime* runtime) {
    const Vec2 wide{250, 90};  // dialog keys 90 high: 48 CSS px on a phone
    return {
        dialog("popupBG2", {660, 480}, "Journey Failed", kStop,
               {
                   label("gameOverMsg", at(kTop, {0, 106}, {600, 60}), "", 40),
                   label("NEED_Upgrade", at(kTop, {0, 170}, {600, 56}), "", 24, TextAlign::Center, kGold),
                   captionKey("debriefBtn", at(kTop, {0, 240}, {250, 90}), "details", "Details", kQuiet),
                   captionKey("retryBtn", at(kBottom, {-140, -32}, wide), "retry", "Retry", kGo),
                   captionKey("homeBtn", at(kBottom, {140, -32}, wide), "home", "Home"),
               },
               "failTitle"),
        dialog("popupBG3", {1010, 540}, "Journey Completed", kGo,
               {
                   {.name = "starSlot0",
                    .kind = UiKind::Image,
                    .place = at(kTop, {-120, 112}, {92, 92}),
                    .sprite = "star_empty",
                    .raycast = false},
                   {.name = "starSlot1",
                    .kind = UiKind::Image,
                    .place = at(kTop, {0, 100}, {112, 112}),
                    .sprite = "star_empty",
                    .raycast = false},
                   {.name = "starSlot2",
                    .kind = UiKind::Image,
                    .place = at(kTop, {120, 112}, {92, 92}),
                    .sprite = "star_empty",
                    .raycast = false},
                   {.name = "Fill_Star_Obj0",
                    .kind = UiKind::Image,
                    .place = at(kTop, {-120, 112}, {92, 92}),
                    .sprite = "star",
                    .active = false,
                    .raycast = false},
                   {.name = "Fill_Star_Obj1",
                    .kind = UiKind::Image,
                    .place = at(kTop, {0, 100}, {112, 112}),
                    .sprite = "star",
                    .active = false,
                    .raycast = false},
                   {.name = "Fill_Star_Obj2",
                    .kind = UiKind::Image,
                    .place = at(kTop, {120, 112}, {92, 92}),
                    .sprite = "star",
                    .active = false,
                    .raycast = false},
                   [] {
                       UiNode place = label("racePlace", at(kTop, {0, 214}, {600, 30}), "", 24, TextAlign::Center, kGold);
                       place.active = false;  // shown when a race is won
                       return place;
                   }(),
                   // The offer pulses up to 1.2 times its size: the share key keeps clear of it.
                   captionKey("BT_DoubleXP", at(kTop, {-110, 252}, {340, 90}), "video", "Double XP", kGold),
                   captionKey("shareBtn", at(kTop, {215, 252}, {200, 90}), "share", "Share", kBlue, 28),
                   label("bestLine", at(kTop, {0, 364}, {900, 34}), "", 26, TextAlign::Center, kGold),
                   captionKey("homeBtn", at(kBottom, {-378, -32}, {232, 90}), "home", "Home", kBlue, 28),
                   captionKey("upgradeBtn", at(kBottom, {-126, -32}, {232, 90}), "upgrade", "Garage", kBlue, 28),
                   captionKey("debriefBtn", at(kBottom, {126, -32}, {232, 90}), "details", "Details", kQuiet, 28),
                   captionKey("nextBtn", at(kBottom, {378, -32}, {232, 90}), "next", "Next", kGo, 28),
               },
               "completeTitle"),
        dialog("popupBG4", {560, 520}, "Paused", kBlue,
               {
                   captionKey("resumeBtn", at(kTop, {0, 104}, {360, 90}), "resume", "Resume", kGo),
                   captionKey("retryBtn", at(kTop, {0, 204}, {360, 90}), "retry", "Retry"),
                   captionKey("homeBtn", at(kTop, {0, 304}, {360, 90}), "home", "Home"),
                   captionKey("soundButton", at(kBottom, {-110, -16}, {200, 90}), "sound_on", "Sound", kKey, 26),
                   captionKey("musicButton", at(kBottom, {110, -16}, {200, 90}), "music_on", "Music", kKey, 26),
               },
               "pauseTitle"),
        dialog("Tutorial_panel", {820, 480}, "How to drive", kBlue,
               {
                   label("tutorialText", at(kTop, {0, 112}, {740, 230}), tutorialText(runtime), 28),
                   captionKey("DesableTutorial", at(kBottom, {0, -32}, {280, 90}), "check", "OK", kGo),
               },
               "tutorialTitle"),
    };
}

using wiring::comp;

// Every button under `root` whose name is a command of the HUD handler.
void wireCommands(GameObject& root, GeneralFunctions& hud) {
    Ref<GeneralFunctions> h(&hud);
    auto send = [h](std::string cmd) {
        return [h, cmd] {
            if (h) h->buttonClicked(cmd);
        };
    };
    std::vector<Transform*> todo{&root.transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        for (Transform* c : t->children()) todo.push_back(c);
        GameObject& o = t->gameObject();
        auto* b = o.getComponent<Button>();
        if (!b) continue;
        const std::string& n = o.name();
        if (n == "AccClicked") {
            b->onPress.push_back(send("AccClicked"));
            b->onRelease.push_back(send("AccRelease"));
        } else if (n == "BreakClicked") {
            b->onPress.push_back(send("BreakClicked"));
            b->onRelease.push_back(send("BreakRelease"));
        } else if (n == "CameraBtn") {
            b->onClick.push_back(send("cameraBtn"));
        } else if (n == "soundButton") {
            b->onClick.push_back([h] {
                if (h) h->soundOnOff();
            });
        } else if (n == "musicButton") {
            b->onClick.push_back([h] {
                if (h) h->musicOnOff();
            });
        } else if (n != "DesableTutorial" && n != "BT_DoubleXP" && n != "shareBtn") {
            b->onClick.push_back(send(n));
        }
    }
}

AudioSource& source(Scene& s, GameObject& parent, const std::string& name, const char* clip) {
    auto& a = s.create(name, &parent).addComponent<AudioSource>();
    if (Runtime* runtime = s.builtFor(); clip && runtime) a.clip = runtime->audio().clip(clip);
    return a;
}

}  // namespace

// The left column under the speed card: picture, then the route card.
UiPlace hudRouteProgressPlace(bool withOpponent) {
    return at(kTopLeft, {kM + 96, 140}, {248, withOpponent ? 124.0f : 92.0f});
}
UiPlace hudTrainPicturePlace() {
    return at(kTopLeft, {kM, 140}, {88, 92});
}
// Over the turn keys, 90 high (48 CSS px on a phone); the knob, which reaches past the ends
// of the track, stays over the keys' width too.
UiPlace hudSteeringPlace() {
    const float knob = 90 * Slider::kKnobRadius;
    return at(kBottomLeft, {kM + knob, -(kM + kTurnKey.y + 12)}, {kTurnKey.x * 2 + 16 - 2 * knob, 90});
}

UiPlace hudStopDistancePlace() {
    return at(kTop, {0, 216}, {560, 56});
}

LevelHud buildLevelHud(Scene& s, const LevelHudParams& p) {
    LevelHud out;
    GameObject& all = s.create("AllScripts");
    out.allScripts = &all;
    auto& gp = all.addComponent<GamePlayManager>();
    auto& hud = all.addComponent<GeneralFunctions>();
    out.gamePlay = &gp;
    out.hud = &hud;

    // Under the HUD: the flash of a crash seen from the cab.
    GameObject& under = makeCanvas(s, "CrashCanvas", 5);
    buildUi(s, under, image("crashFlash", fill(), "", {1, 1, 1, 0}, false));
    GameObject& canvas = makeCanvas(s, "LevelCanvas", 10);
    out.canvas = &canvas;
    GameObject& hudRoot = buildUi(s, canvas, hudTree());
    // The dialogs have a canvas of their own over the HUD, so that they also cover what other
    // builders add to "LevelCanvas" later.
    GameObject& dialogs = makeCanvas(s, "LevelPanels", 20);
    GameObject& panels = buildUi(
        s, dialogs,
        UiNode{.name = "PanelRoot", .kind = UiKind::Empty, .place = fill(), .children = panelTrees(s.builtFor())});
    // Comfort choices: the HUD (only it) follows the player's hand; both follow the text size.
    auto& comfort = canvas.addComponent<ComfortCanvas>();
    comfort.mirrorForLeftHand = true;
    comfort.keepOrder = {{"LBtn", "RBtn"}, {"leftHandObject", "rightHandObject"}};
    dialogs.addComponent<ComfortCanvas>().mirrorForRightToLeft = true;  // the dialogs read from the right in Urdu

    // Labels kept current from the shared state.
    // The throttle's figure stands over the view without a card: it carries its own backing.
    if (Label* percent = comp<Label>(s, "Exc_Percent_TXT")) percent->backing = kCard;
    for (const char* name : {"SpeedLimitTxt", "ObservationLbl", "Level_No_Show", "Exc_Percent_TXT", "NEED_Upgrade"})
        if (GameObject* o = s.findAny(name)) o->addComponent<TextLabelUpdateScript>();

    // Journey controller.
    gp.timer = p.timer;
    for (Camera* c : p.stationCameras) gp.cameraObject.emplace_back(c);
    if (ComfortSettings::signalShapes())
        gp.signalSprite = {"signal_stop_shape", "signal_caution_shape", "signal_go_shape"};
    else
        gp.signalSprite = {"signal_stop", "signal_caution", "signal_go"};
    for (GameObject* t : p.aiTrains) gp.totalAITrain.emplace_back(t);
    gp.speedUpSlider = comp<Slider>(s, "speedUpSlider");
    gp.speedLabel = comp<Label>(s, "speedLabel");
    gp.timerLbl = comp<Label>(s, "timerLbl");
    gp.totalTimeLbl = comp<Label>(s, "totalTimeLbl");
    gp.accuracyLbl = comp<Label>(s, "accuracyLbl");
    gp.waitingObject = s.findAny("waitingObject");
    gp.messageDisplayObject = s.findAny("messageDisplayObject");
    gp.leftHandObject = s.findAny("leftHandObject");
    gp.rightHandObject = s.findAny("rightHandObject");
    gp.signalImg = comp<Image>(s, "signalImg");
    if (gp.signalImg) gp.signalImg->sprite = gp.signalSprite[0];
    gp.signalImg_BG_OBJ = s.findAny("signalImg_BG_OBJ");
    gp.Tutorial_panel = s.findAny("Tutorial_panel");
    gp.Racing_Train_Obj = p.racingTrain;
    gp.boatObject = p.boat;
    gp.FlyingPlaneObj = p.plane;
    gp.cylenderObject = p.blastPoint;
    GameObject* blast = p.blastTemplate;
    if (!blast) {
        blast = &s.create("blastObject");
        blast->addComponent<ParticleEffect>().kind = "explosion";
        blast->setActive(false);
    }
    gp.blastObject = blast;
    if (!p.drivingCameras.empty()) {
        auto& view = gp.gameObject().addComponent<CabCrashView>();
        view.cabCamera = p.drivingCameras[0];
        view.flash = comp<Image>(s, "crashFlash");
        view.speedLabel = gp.speedLabel;
        view.blastTemplate = blast;
        gp.cabCrashView = &view;
    }

    // HUD handler.
    hud.popupBG = {Ref<GameObject>(),     Ref<GameObject>(),     s.findAny("popupBG2"),
                   s.findAny("popupBG3"), s.findAny("popupBG4"), Ref<GameObject>()};
    for (Camera* c : p.drivingCameras) hud.variousTrainCamera.emplace_back(c);
    hud.lightOnOff = {"headlight_off", "headlight_on"};
    hud.lightImg = comp<Image>(s, "lightBtnIcon");
    GameObject* light = p.headLight;
    if (!light) {
        light = &s.create("fogLight");
        light->addComponent<Light>();
        light->setActive(false);
    }
    hud.fogLight = light;
    hud.nightLamp = s.findAny("HeadLamp");
    hud.gameOverMsg = comp<Label>(s, "gameOverMsg");
    hud.changeSoundButtons = {"sound_on", "sound_off", "music_on", "music_off"};
    hud.soundButton = s.findAny("soundButton");
    hud.musicButton = s.findAny("musicButton");

    // Sounds.
    gp.otherSoundEffect = &source(s, all, "otherSoundEffect", nullptr);
    hud.hornSound = &source(s, all, "hornSound", "horn");
    hud.breakSound = &source(s, all, "breakSound", "brake");
    hud.trainBlastSound = &source(s, all, "trainBlastSound", "explosion");
    hud.failSound = &source(s, all, "failSound", "level_fail");
    hud.racePlace = comp<Label>(s, "racePlace");
    hud.bestLine = comp<Label>(s, "bestLine");
    gp.speedLimitLbl = comp<Label>(s, "SpeedLimitTxt");
    if (Runtime* runtime = s.builtFor()) {
        gp.counterSound = runtime->audio().clip("countdown_beep");
        gp.penaltyClip = runtime->audio().clip("alert");
        hud.buttonClip = runtime->audio().clip("click");
    }

    // Wiring.
    Ref<GamePlayManager> g(&gp);
    if (gp.speedUpSlider) gp.speedUpSlider->gameObject().addComponent<ThrottleCap>().slider = gp.speedUpSlider;
    if (auto* slider = gp.speedUpSlider.get())
        slider->onValueChanged.push_back([g](float) {
            if (g) g->trainSpeedslider();
        });
    wireCommands(hudRoot, hud);
    wireCommands(panels, hud);
    if (auto* close = comp<Button>(s, "DesableTutorial"))
        close->onClick.push_back([g] {
            if (g) g->DesableTutorial();
        });

    // The completion dialog on the completion panel.
    if (GameObject* done = s.findAny("popupBG3")) {
        auto& cd = done->addComponent<Complete_Dialog>();
        for (const char* n : {"Fill_Star_Obj0", "Fill_Star_Obj1", "Fill_Star_Obj2"})
            cd.Fill_Star_Obj.emplace_back(s.findAny(n));
        cd.BT_DoubleXP = s.findAny("BT_DoubleXP");
        Ref<Complete_Dialog> dlg(&cd);
        if (auto* b = comp<Button>(s, "BT_DoubleXP"))
            b->onClick.push_back([dlg] {
                if (dlg) dlg->BT_Double_XP();
                if (FBAds::instance) FBAds::instance->ShowRewardedVideo();
            });
    }
    // Sharing the game from the completion panel, as from the home menu.
    Ref<RateUS_Share> links(&s.create("RateUS_Share").addComponent<RateUS_Share>());
    if (auto* b = comp<Button>(s, "shareBtn"))
        b->onClick.push_back([links, key = Ref<Button>(b)] {
            Runtime& runtime = key->runtime();  // a key is tapped only in a live scene
            if (Sound_Manager* sound = Sound_Manager::find(runtime)) sound->BT_CLICK_Sound();
            // With the picture of the journey's last moment where the window took one.
            PhotoDesk& photos = runtime.photos();
            if (!photos.latest().empty())
                photos.share("",
                             RateUS_Share::shareTextFor(runtime.device().productName(), runtime.device().packageId()));
            else if (links)
                links->User_Share_TextURL();
        });
    // Closing the app during the journey still counts for the free-XP wait.
    s.create("Counter").addComponent<Counter>().countsDown = false;
    all.addComponent<JourneyLog>();
    buildDebrief(s, panels);  // the journey's details over the end panels
    hud.detailsPanel = s.findAny("debriefPanel");
    dressLevelHud(s, canvas);  // ad wrapper, steering slider, train picture
    addStopDistanceHud(s, canvas);
    // Photo mode from the pause panel: the HUD and the panels go while it is open.
    addPhotoMode(s, {&canvas, &dialogs}, s.findAny("Train"));
    // Where the keyboard and pad focus starts on each panel.
    markMainActions(s, {"resumeBtn", "nextBtn", "retryBtn", "DesableTutorial"});
    return out;
}

void startStationStop() {
    if (GamePlayManager* gp = GamePlayManager::instance.get())
        gp->startRoutine("newStationStopSign", gp->newStationStopSign());
}

}  // namespace ml
