/*
 * Builds the driving HUD and its dialogs in a scene and connects them to GamePlayManager and
 * GeneralFunctions. hudTree() and panelTrees() only describe the layout; buildLevelHud() turns
 * them into objects, looks these up by name to fill the fields of the two components, and then
 * attaches the button and slider callbacks. The object names are therefore the link between layout
 * and behaviour, and the trees have to be built before any lookup. Callbacks hold a Ref and test
 * it before use, so they do nothing once their target is gone.
 */
#include "content/LevelHud.h"
// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <string>

#include "ads/FBAds.h"
#include "content/SceneryDressing.h"
#include "content/UiLayout.h"
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "journey/TextLabelUpdateScript.h"
#include "menus/Complete_Dialog.h"
#include "platform/AudioSource.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace ml {

namespace {

constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kBox{0.12f, 0.16f, 0.22f, 0.92f};
constexpr Color kBar{0.05f, 0.07f, 0.1f, 0.55f};
constexpr Color kGo{0.2f, 0.65f, 0.3f, 1};
constexpr Color kStop{0.75f, 0.2f, 0.18f, 1};
constexpr Color kKey{0.25f, 0.32f, 0.42f, 0.9f};
constexpr Color kGold{1, 0.82f, 0.3f, 1};

UiNode label(std::string name, UiPlace place, std::string text, float size = 28, TextAlign align = TextAlign::Center) {
    UiNode n{.name = std::move(name), .kind = UiKind::Label, .place = place, .text = std::move(text), .fontSize = size};
    n.align = align;
    return n;
}

// The name is more than a label: unless wireCommands() treats it specially, it is also the command
// sent on a click. With an empty caption the button shows just its sprite.
UiNode button(std::string name, UiPlace place, std::string sprite, std::string caption = "", Color color = kKey) {
    return {.name = std::move(name),
            .kind = UiKind::Button,
            .place = place,
            .text = std::move(caption),
            .sprite = std::move(sprite),
            .color = color,
            .fontSize = 26};
}

// A dimmed full-screen panel with a centred dialog box.
UiNode dialog(std::string name, Vec2 boxSize, std::vector<UiNode> inside) {
    // Built before name is moved from below. "popupBG2" gives the inner box "popupBG2_Box", so the
    // box can't be mistaken for the panel in a lookup by name. The outer panel starts inactive,
    // and with it everything inside.
    std::string box = name + "_Box";
    return {.name = std::move(name),
            .kind = UiKind::Panel,
            .place = fill(),
            .color = kDim,
            .active = false,
            .children = {{.name = std::move(box),
                          .kind = UiKind::Panel,
                          .place = at(kCenter, {0, 0}, boxSize),
                          .color = kBox,
                          .children = std::move(inside)}}};
}

// Offsets run right and down from the anchor, so elements at the right or bottom edge use negative
// ones. Neighbours are placed by hand: pauseBtn covers 16 to 112 from the right edge, so
// accuracyPanel starts at 128. Changing a size means moving what is next to it. The bars and
// pointers set raycast to false so that they don't take touches meant for something else.
UiNode hudTree() {
    // The large keys stand 132 apart (16 and 148), which leaves a gap of 20. The tutorial pointers
    // are centred over the turn buttons: 40 + 64 / 2 = 72 = 16 + 112 / 2. A new key size needs new
    // offsets for both.
    const Vec2 key{112, 112};
    // The bottom row is spaced 116 apart, again leaving a gap of 20.
    const Vec2 small{96, 96};
    return {.name = "HudRoot", .kind = UiKind::Empty, .place = fill(), .children = {
        // Top left: speed and the limits in force.
        {.name = "speedPanel", .kind = UiKind::Panel, .place = at(kTopLeft, {16, 16}, {300, 130}), .color = kBar,
         .raycast = false, .children = {
            label("speedLabel", at(kTopLeft, {16, 8}, {150, 72}), "0", 60, TextAlign::Left),
            label("speedUnit", at(kTopLeft, {170, 36}, {120, 36}), "km/h", 24, TextAlign::Left),
            label("SpeedLimitTxt", at(kTopLeft, {16, 84}, {270, 36}), "0-50", 26, TextAlign::Left),
        }},
        // Top centre: remaining and elapsed time, signal icon below.
        {.name = "timePanel", .kind = UiKind::Panel, .place = at(kTop, {0, 16}, {300, 96}), .color = kBar,
         .raycast = false, .children = {
            label("timerLbl", at(kTop, {0, 6}, {280, 52}), "00:00", 44),
            label("totalTimeLbl", at(kTop, {0, 58}, {280, 32}), "00:00", 24),
        }},
        {.name = "signalImg_BG_OBJ", .kind = UiKind::Panel, .place = at(kTop, {0, 124}, {84, 84}), .color = kBar,
         .raycast = false, .children = {
            {.name = "signalImg", .kind = UiKind::Image, .place = fill(6, 6, 6, 6), .sprite = "signal_stop",
             .raycast = false},
        }},
        // Top right: accuracy, journey number, pause.
        {.name = "accuracyPanel", .kind = UiKind::Panel, .place = at(kTopRight, {-128, 16}, {220, 96}), .color = kBar,
         .raycast = false, .children = {
            label("accuracyCaption", at(kTop, {0, 4}, {200, 30}), "Accuracy", 22),
            label("accuracyLbl", at(kTop, {0, 34}, {200, 56}), "100", 44),
        }},
        button("pauseBtn", at(kTopRight, {-16, 16}, small), "pause"),
        label("Level_No_Show", at(kTopRight, {-16, 120}, {330, 34}), "Level 1", 24, TextAlign::Right),
        // The message panel.
        {.name = "messageDisplayObject", .kind = UiKind::Panel, .place = at(kTop, {0, 224}, {640, 84}), .color = kBar,
         .raycast = false, .children = {
            label("ObservationLbl", fill(12, 6, 12, 6), "", 36),
        }},
        // Waiting overlay while held at the start signal or a station.
        {.name = "waitingObject", .kind = UiKind::Panel, .place = at(kBottom, {0, -170}, {420, 56}), .color = kStop,
         .raycast = false, .children = {
            label("waitingLbl", fill(), "Please wait", 28),
        }},
        // Right: throttle with its percentage; accelerator and brake below.
        label("Exc_Percent_TXT", at(kRight, {-24, -250}, {120, 36}), "0%", 26),
        {.name = "speedUpSlider", .kind = UiKind::Slider, .place = at(kRight, {-54, -20}, {72, 380}),
         .color = kKey, .minValue = 0, .maxValue = 10, .value = 0, .vertical = true},
        button("AccClicked", at(kBottomRight, {-148, -24}, key), "accel", "", kGo),
        button("BreakClicked", at(kBottomRight, {-16, -24}, key), "brake", "BRAKE", kStop),
        // Left: turn buttons with their tutorial pointers.
        button("LBtn", at(kBottomLeft, {16, -24}, key), "arrow_left"),
        button("RBtn", at(kBottomLeft, {148, -24}, key), "arrow_right"),
        {.name = "leftHandObject", .kind = UiKind::Image, .place = at(kBottomLeft, {40, -150}, {64, 64}),
         .sprite = "hand_pointer", .color = kGold, .active = false, .raycast = false},
        {.name = "rightHandObject", .kind = UiKind::Image, .place = at(kBottomLeft, {172, -150}, {64, 64}),
         .sprite = "hand_pointer", .color = kGold, .active = false, .raycast = false},
        // Bottom centre: horn, head light, camera.
        button("hornBtn", at(kBottom, {-116, -24}, small), "horn"),
        button("lightBtn", at(kBottom, {0, -24}, small), "headlight_off"),
        button("CameraBtn", at(kBottom, {116, -24}, small), "camera"),
    }};
}

// homeBtn appears in three dialogs and retryBtn in two, so a lookup by name can't tell the copies
// apart; wireCommands() walks the tree and reaches each of them. Names that buildLevelHud() looks
// up, such as soundButton, BT_DoubleXP and the stars, have to stay unique. The digit in popupBG2
// to popupBG4 is also the panel's index in hud.popupBG, whose other places are left empty.
std::vector<UiNode> panelTrees() {
    return {
        dialog("popupBG2", {620, 420},
               {
                   label("failTitle", at(kTop, {0, 24}, {560, 56}), "Journey Failed", 44),
                   label("gameOverMsg", at(kTop, {0, 100}, {560, 60}), "", 34),
                   label("NEED_Upgrade", at(kTop, {0, 170}, {560, 60}), "", 24),
                   button("retryBtn", at(kBottom, {-130, -28}, {220, 88}), "retry", "Retry", kGo),
                   button("homeBtn", at(kBottom, {130, -28}, {220, 88}), "home", "Home"),
               }),
        dialog("popupBG3", {680, 460},
               {
                   label("completeTitle", at(kTop, {0, 24}, {600, 56}), "Journey Completed", 44),
                   {.name = "Fill_Star_Obj0",
                    .kind = UiKind::Image,
                    .place = at(kTop, {-110, 96}, {88, 88}),
                    .sprite = "star",
                    .active = false},
                   {.name = "Fill_Star_Obj1",
                    .kind = UiKind::Image,
                    .place = at(kTop, {0, 90}, {100, 100}),
                    .sprite = "star",
                    .active = false},
                   {.name = "Fill_Star_Obj2",
                    .kind = UiKind::Image,
                    .place = at(kTop, {110, 96}, {88, 88}),
                    .sprite = "star",
                    .active = false},
                   button("BT_DoubleXP", at(kCenter, {0, 40}, {300, 72}), "video", "Double XP", kGold),
                   button("homeBtn", at(kBottom, {-220, -28}, {190, 88}), "home", "Home"),
                   button("upgradeBtn", at(kBottom, {0, -28}, {190, 88}), "upgrade", "Garage"),
                   button("nextBtn", at(kBottom, {220, -28}, {190, 88}), "next", "Next", kGo),
               }),
        dialog("popupBG4", {560, 460},
               {
                   label("pauseTitle", at(kTop, {0, 24}, {500, 56}), "Paused", 44),
                   button("resumeBtn", at(kTop, {0, 100}, {320, 88}), "resume", "Resume", kGo),
                   button("retryBtn", at(kTop, {0, 204}, {320, 88}), "retry", "Retry"),
                   button("homeBtn", at(kTop, {0, 308}, {320, 88}), "home", "Home"),
                   button("soundButton", at(kBottomLeft, {24, -24}, {72, 72}), "sound_on"),
                   button("musicButton", at(kBottomRight, {-24, -24}, {72, 72}), "music_on"),
               }),
        dialog("Tutorial_panel", {760, 460},
               {
                   label("tutorialTitle", at(kTop, {0, 24}, {700, 56}), "How to drive", 40),
                   label("tutorialText", at(kTop, {0, 96}, {700, 220}),
                         "Slide the throttle up to speed up. Hold BRAKE to stop. Obey the signals and speed "
                         "boards, take turns with the arrow buttons and reach the end in time.",
                         26),
                   button("DesableTutorial", at(kBottom, {0, -28}, {260, 88}), "ok", "OK", kGo),
               }),
    };
}

template <class T>
T* comp(Scene& s, const std::string& name) {
    // Gives null both when no object has this name and when the object lacks a T, so a caller that
    // uses the result at once has to test it.
    GameObject* o = s.findAny(name);
    return o ? o->getComponent<T>() : nullptr;
}

// Every button under `root` whose name is a command of the HUD handler.
void wireCommands(GameObject& root, GeneralFunctions& hud) {
    Ref<GeneralFunctions> h(&hud);
    // The command is captured by value, so the callback does not depend on the object's name
    // string staying alive.
    auto send = [h](std::string cmd) {
        return [h, cmd] {
            if (h) h->buttonClicked(cmd);
        };
    };
    // An explicit stack replaces recursion. The order of the visits doesn't matter, because each
    // button is wired on its own.
    std::vector<Transform*> todo{&root.transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        for (Transform* c : t->children()) todo.push_back(c);
        GameObject& o = t->gameObject();
        auto* b = o.getComponent<Button>();
        if (!b) continue;
        const std::string& n = o.name();
        // The pedals send one command on press and another on release, so the handler knows how
        // long they are held; a click alone would not tell it that.
        if (n == "AccClicked") {
            b->onPress.push_back(send("AccClicked"));
            b->onRelease.push_back(send("AccRelease"));
        } else if (n == "BreakClicked") {
            b->onPress.push_back(send("BreakClicked"));
            b->onRelease.push_back(send("BreakRelease"));
        } else if (n == "CameraBtn") {
            // The command differs from the object name in its first letter, so this button can't
            // use the general case below.
            b->onClick.push_back(send("cameraBtn"));
        } else if (n == "soundButton") {
            // Sound and music call methods of the handler directly and send no command string.
            b->onClick.push_back([h] {
                if (h) h->soundOnOff();
            });
        } else if (n == "musicButton") {
            b->onClick.push_back([h] {
                if (h) h->musicOnOff();
            });
        } else if (n != "DesableTutorial" && n != "BT_DoubleXP") {
            // The general case: retryBtn sends "retryBtn", LBtn sends "LBtn". A new button in the
            // trees is wired here by itself, and buttonClicked() has to know its name. The two
            // names excluded above get their callbacks in buildLevelHud().
            b->onClick.push_back(send(n));
        }
    }
}

// Makes a child object of parent with one AudioSource. A null clip name, or no Runtime, leaves the
// source without a clip, so the scene can also be built where no audio exists.
AudioSource& source(Scene& s, GameObject& parent, const std::string& name, const char* clip) {
    auto& a = s.create(name, &parent).addComponent<AudioSource>();
    if (clip && Runtime::exists()) a.clip = rt().audio().clip(clip);
    return a;
}

}  // namespace

// The order matters: components first, then the UI objects, then the fields that point to them,
// then the callbacks. The returned struct holds plain pointers to objects created in the scene, so
// it must not be used after they are destroyed.
LevelHud buildLevelHud(Scene& s, const LevelHudParams& p) {
    LevelHud out;
    GameObject& all = s.create("AllScripts");
    out.allScripts = &all;
    auto& gp = all.addComponent<GamePlayManager>();
    auto& hud = all.addComponent<GeneralFunctions>();
    out.gamePlay = &gp;
    out.hud = &hud;

    GameObject& canvas = makeCanvas(s, "LevelCanvas", 10);
    out.canvas = &canvas;
    // Has to come before the comp() and findAny() calls below, which would otherwise find nothing
    // and leave the fields empty.
    GameObject& hudRoot = buildUi(s, canvas, hudTree());
    GameObject& panels = buildUi(
        s, canvas, UiNode{.name = "PanelRoot", .kind = UiKind::Empty, .place = fill(), .children = panelTrees()});

    // Labels kept current from the shared state.
    for (const char* name : {"SpeedLimitTxt", "ObservationLbl", "Level_No_Show", "Exc_Percent_TXT", "NEED_Upgrade"})
        if (GameObject* o = s.findAny(name)) o->addComponent<TextLabelUpdateScript>();

    // Journey controller.
    gp.timer = p.timer;
    for (Camera* c : p.stationCameras) gp.cameraObject.emplace_back(c);
    // The first entry is the picture that hudTree() gives signalImg, so the icon and the list
    // agree from the start. Keep the order: stop, caution, go.
    gp.signalSprite = {"signal_stop", "signal_caution", "signal_go"};
    for (GameObject* t : p.aiTrains) gp.totalAITrain.emplace_back(t);
    // These lookups fail quietly: after a rename in hudTree() the code still compiles and the
    // field is simply null. Change the name in both places.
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
    gp.signalImg_BG_OBJ = s.findAny("signalImg_BG_OBJ");
    gp.Tutorial_panel = s.findAny("Tutorial_panel");
    gp.Racing_Train_Obj = p.racingTrain;
    gp.boatObject = p.boat;
    gp.FlyingPlaneObj = p.plane;
    gp.cylenderObject = p.blastPoint;
    GameObject* blast = p.blastTemplate;
    // A level without its own blast template gets a plain explosion effect, so blastObject is set
    // either way. It is inactive so that it doesn't show before it is wanted.
    if (!blast) {
        blast = &s.create("blastObject");
        blast->addComponent<ParticleEffect>().kind = "explosion";
        blast->setActive(false);
    }
    gp.blastObject = blast;

    // HUD handler.
    hud.popupBG = {Ref<GameObject>(),     Ref<GameObject>(),     s.findAny("popupBG2"),
                   s.findAny("popupBG3"), s.findAny("popupBG4"), Ref<GameObject>()};
    for (Camera* c : p.drivingCameras) hud.variousTrainCamera.emplace_back(c);
    // Off comes first, matching the headlight_off sprite that lightBtn is built with and the
    // inactive fallback light below.
    hud.lightOnOff = {"headlight_off", "headlight_on"};
    hud.lightImg = comp<Image>(s, "lightBtn");
    GameObject* light = p.headLight;
    // Only the fallback is switched off here; a head light passed in by the level keeps the state
    // it came with.
    if (!light) {
        light = &s.create("fogLight");
        light->addComponent<Light>();
        light->setActive(false);
    }
    hud.fogLight = light;
    hud.gameOverMsg = comp<Label>(s, "gameOverMsg");
    // Within each pair the "on" picture comes first, the reverse of lightOnOff above.
    hud.changeSoundButtons = {"sound_on", "sound_off", "music_on", "music_off"};
    hud.soundButton = s.findAny("soundButton");
    hud.musicButton = s.findAny("musicButton");

    // Sounds.
    gp.otherSoundEffect = &source(s, all, "otherSoundEffect", nullptr);
    hud.hornSound = &source(s, all, "hornSound", "horn");
    hud.breakSound = &source(s, all, "breakSound", "brake");
    hud.trainBlastSound = &source(s, all, "trainBlastSound", "explosion");
    // The same guard as in source(): rt() is used only when a Runtime exists. Without one these
    // two clips stay unset.
    if (Runtime::exists()) {
        gp.counterSound = rt().audio().clip("countdown_beep");
        hud.buttonClip = rt().audio().clip("click");
    }

    // Wiring.
    Ref<GamePlayManager> g(&gp);
    if (auto* slider = gp.speedUpSlider.get())
        slider->onValueChanged.push_back([g](float) {
            // The new slider value is not passed on; the call only tells the manager, which holds
            // the slider in speedUpSlider, that it moved.
            if (g) g->trainSpeedslider();
        });
    // Callbacks are appended, not replaced, so each tree must be wired exactly once; a second pass
    // would make every press act twice.
    wireCommands(hudRoot, hud);
    wireCommands(panels, hud);
    if (auto* close = comp<Button>(s, "DesableTutorial"))
        close->onClick.push_back([g] {
            // Closing the tutorial belongs to GamePlayManager and not to the HUD handler, which is
            // why wireCommands() leaves this button out.
            if (g) g->DesableTutorial();
        });

    // The completion dialog on the completion panel.
    if (GameObject* done = s.findAny("popupBG3")) {
        auto& cd = done->addComponent<Complete_Dialog>();
        // The stars are added from left to right, so index 0 is the left one, 1 the larger middle
        // one and 2 the right one.
        for (const char* n : {"Fill_Star_Obj0", "Fill_Star_Obj1", "Fill_Star_Obj2"})
            cd.Fill_Star_Obj.emplace_back(s.findAny(n));
        cd.BT_DoubleXP = s.findAny("BT_DoubleXP");
        Ref<Complete_Dialog> dlg(&cd);
        if (auto* b = comp<Button>(s, "BT_DoubleXP"))
            b->onClick.push_back([dlg] {
                // The dialog is told first and the video requested after it. The two tests are
                // independent: with no FBAds instance the dialog still gets its call.
                if (dlg) dlg->BT_Double_XP();
                if (FBAds::instance) FBAds::instance->ShowRewardedVideo();
            });
    }
    // Runs after wireCommands(), so buttons added here are not wired by this function and need
    // callbacks of their own.
    dressLevelHud(s, canvas);  // ad wrapper, steering slider, train picture
    return out;
}

// Can be called from code that has no pointer to the manager. Without a GamePlayManager instance
// it does nothing; otherwise it starts the station stop as a routine on the manager, under the
// name given here.
void startStationStop() {
    if (GamePlayManager* gp = GamePlayManager::instance.get())
        gp->startRoutine("newStationStopSign", gp->newStationStopSign());
}

}  // namespace ml
