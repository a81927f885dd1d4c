/*
 * Builds the screen shown while a journey loads: a backdrop, the journey's name, route and train,
 * and a progress bar. The texts and the train picture are settled at build time from GameManager,
 * the store, the catalogue and the optional route callback. Loading_Script is then given the bar's
 * fill and the percentage label. The order matters: the language is applied before any node is
 * built, and the nodes must exist before they are looked up by name.
 */
#include "scenes/LoadingScene.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <string>

#include "audio/ClipNames.h"
#include "audio/Sound_Manager.h"
#include "scenes/ComfortCanvas.h"
#include "scenes/UiLayout.h"
#include "journey/JourneyCatalogue.h"
#include "menus/Counter.h"
#include "menus/Loading_Script.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/lang/Translator.h"
#include "platform/ui/Image.h"
#include "state/GameManager.h"
#include "state/Language.h"
#include "state/SaveKeys.h"

namespace ml {

// Makes one child object with an AudioSource for each sound and stores it in the manager's
// matching field. When the scene is built without a runtime the sources still exist, but with a
// null clip.
Sound_Manager& buildSoundObject(Scene& scene) {
    GameObject& o = scene.create("SOUND");
    auto& m = o.addComponent<Sound_Manager>();
    Runtime* runtime = scene.builtFor();
    // The last argument makes a sound repeat: it is true for the loading, rain and journey music
    // sources and false for the rest.
    auto source = [&](const char* name, const char* clip, bool loop) {
        auto& src = scene.create(name, &o).addComponent<AudioSource>();
        src.clip = runtime ? runtime->audio().clip(clip) : nullptr;
        src.loop = loop;
        return Ref<AudioSource>(&src);
    };
    m.BT_Sound = source("BT_Sound", clips::kClick, false);
    m.BT_Sound_2 = source("BT_Sound_2", clips::kAlert, false);
    m.BT_Buy_Sound = source("BT_Buy_Sound", clips::kPurchase, false);
    m.Unlock_LVL_Sound = source("Unlock_LVL_Sound", clips::kUnlock, false);
    m.Loading_Sound = source("Loading_Sound", clips::kLoading, true);
    m.Reward_Sound = source("Reward_Sound", clips::kReward, false);
    m.Not_Enough_XP_Sound = source("Not_Enough_XP_Sound", clips::kNotEnoughXp, false);
    m.LVL_Complete = source("LVL_Complete", clips::kLevelComplete, false);
    m.Rain_Sound = source("Rain_Sound", clips::kRain, true);
    m.Playarea_BG = source("Playarea_BG", clips::kJourneyMusic, true);
    return m;
}


void buildLoadingScene(Scene& scene, const JourneyRoute& journeyRoute) {
    Language::apply();  // the stored or the device's language, for everything built here
    buildSoundObject(scene);
    GameObject& canvas = makeCanvas(scene, "LoadingCanvas");
    canvas.addComponent<ComfortCanvas>().mirrorForRightToLeft = true;  // the player's text size and reading direction
    // The journey about to start, as the level map chose it.
    const int n = GameManager::levelNo;
    // A number without a catalogue entry gives null. The title then comes from the number counted
    // from one, so levelNo 11 would read "JOURNEY-12".
    const JourneyDetails* d = journeyDetails(n);
    const std::string name = d ? std::string(d->name) : "JOURNEY-" + std::to_string(n + 1);
    // The callback's text wins. The catalogue's two station names are used only when there is no
    // callback or it returns an empty string; with neither, the route label stays blank.
    std::string route = journeyRoute ? journeyRoute(n, SaveKeys::isIndia(), Translator::current().language()) : "";
    if (route.empty() && d) route = std::string(d->fromStationName) + " - " + std::string(d->toStationName);
    int train = scene.builtFor() ? scene.builtFor()->store().getInt(SaveKeys::kSelectedTrain) : 1;
    // The number goes straight into the sprite name, so a stored value outside 1 to 6 falls back
    // to the first train: 4 gives "train_4", 9 gives "train_1".
    if (train < 1 || train > 6) train = 1;

    const Color kBack{0.07f, 0.14f, 0.24f, 1}, kTrack{0.2f, 0.24f, 0.32f, 1}, kBar{0.95f, 0.7f, 0.2f, 1};
    const Color kMuted{0.75f, 0.8f, 0.88f, 1};
    auto band = [](const char* id, UiPlace place, Color c) {
        return UiNode{.name = id, .kind = UiKind::Image, .place = place, .color = c, .raycast = false};
    };
    // Fill_Bar is a child of barTrack and is placed with fill(), so it follows the track's size
    // and fillAmount alone sets how much of it shows. It starts at 0 to agree with the "0 %"
    // label.
    buildUi(scene, canvas,
            UiNode{.name = "loadingBG", .kind = UiKind::Panel, .color = kBack, .children = {
                band("loadingGlow", fill(0, 300, 0, 250), {0.16f, 0.3f, 0.44f, 1}),
                band("loadingGround", fill(0, 530, 0, 0), {0.1f, 0.17f, 0.18f, 1}),
                band("loadingRailNear", fill(0, 556, 0, 160), {0.62f, 0.64f, 0.68f, 1}),
                band("loadingRailFar", fill(0, 566, 0, 150), {0.62f, 0.64f, 0.68f, 1}),
                {.name = "loadingTitle", .kind = UiKind::Label, .place = at(kTop, {0, 40}, {900, 50}),
                 .text = "MAINLINE", .textColor = kMuted, .fontSize = 30},
                {.name = "loadingJourney", .kind = UiKind::Label, .place = at(kTop, {0, 96}, {900, 80}),
                 .text = name, .fontSize = 64},
                {.name = "loadingRoute", .kind = UiKind::Label, .place = at(kTop, {0, 180}, {900, 44}),
                 .text = route, .textColor = kMuted, .fontSize = 30},
                {.name = "loadingTrain", .kind = UiKind::Image, .place = at(kTop, {0, 556}, {400, 200}, {0.5f, 1}),
                 .sprite = "train_" + std::to_string(train), .raycast = false},
                {.name = "barTrack", .kind = UiKind::Image, .place = at(kBottom, {-70, -104}, {760, 30}),
                 .color = kTrack, .children = {
                    {.name = "Fill_Bar", .kind = UiKind::Image, .place = fill(), .color = kBar, .fillAmount = 0},
                }},
                {.name = "Count_TXT", .kind = UiKind::Label, .place = at(kBottom, {400, -95}, {150, 48}),
                 .text = "0 %", .fontSize = 34, .align = TextAlign::Left},
                {.name = "loadingHint", .kind = UiKind::Label, .place = at(kTop, {0, 240}, {1000, 40}),
                 .text = "Obey the signals, mind the speed boards, stop at every station",
                 .textColor = {0.95f, 0.8f, 0.45f, 1}, .fontSize = 26},
            }});
    GameObject& loader = scene.create("Loading_Script");
    auto& ls = loader.addComponent<Loading_Script>();
    // Both names must match nodes in the tree above, because the results are used without a null
    // check. Rename them in both places together.
    ls.Fill_Bar = scene.findAny("Fill_Bar")->getComponent<Image>();
    ls.Count_TXT = scene.findAny("Count_TXT")->getComponent<Label>();
    // Closing the app here still counts for the free-XP wait.
    scene.create("Counter").addComponent<Counter>().countsDown = false;
}

// The scene keeps its own copy of the callback and calls it on each build of "Loading", so
// whatever the callback refers to must live as long as the registration.
void registerLoadingScene(SceneManager& scenes, JourneyRoute journeyRoute) {
    scenes.add("Loading", [journeyRoute](Scene& s) { buildLoadingScene(s, journeyRoute); });
}

}  // namespace ml
