/*
 * Builds the loading scene in code and registers its builder under the name "Loading". The builder
 * makes the sound object first, then the canvas with title, hint, progress bar and percent text,
 * and last the script object. That script gets its bar and label by a lookup by name in the tree
 * just built, so the canvas has to come before it.
 */
#include "content/LoadingScene.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "audio/ClipNames.h"
#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "content/UiLayout.h"
#include "menus/Loading_Script.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"

namespace ml {

Sound_Manager& buildSoundObject(Scene& scene) {
    GameObject& o = scene.create("SOUND");
    auto& m = o.addComponent<Sound_Manager>();
    // Each call makes one child of SOUND with its own AudioSource, so sounds can overlap and each
    // can be stopped alone.
    auto source = [&](const char* name, const char* clip, bool loop) {
        auto& src = scene.create(name, &o).addComponent<AudioSource>();
        // Without a Runtime there is no audio service to ask for the clip, so the source gets a
        // null clip and the object can still be built.
        src.clip = Runtime::exists() ? rt().audio().clip(clip) : nullptr;
        src.loop = loop;
        return Ref<AudioSource>(&src);
    };
    m.BT_Sound = source("BT_Sound", clips::kClick, false);
    m.BT_Sound_2 = source("BT_Sound_2", clips::kAlert, false);
    m.BT_Buy_Sound = source("BT_Buy_Sound", clips::kPurchase, false);
    m.Unlock_LVL_Sound = source("Unlock_LVL_Sound", clips::kUnlock, false);
    // Looped, like the rain and the journey music below; the other sources play their clip once
    // per start.
    m.Loading_Sound = source("Loading_Sound", clips::kLoading, true);
    m.Reward_Sound = source("Reward_Sound", clips::kReward, false);
    m.Not_Enough_XP_Sound = source("Not_Enough_XP_Sound", clips::kNotEnoughXp, false);
    m.LVL_Complete = source("LVL_Complete", clips::kLevelComplete, false);
    m.Rain_Sound = source("Rain_Sound", clips::kRain, true);
    m.Playarea_BG = source("Playarea_BG", clips::kJourneyMusic, true);
    return m;
}


void buildLoadingScene(Scene& scene) {
    buildSoundObject(scene);
    GameObject& canvas = makeCanvas(scene, "LoadingCanvas");
    const Color kBack{0.10f, 0.14f, 0.22f, 1}, kTrack{0.2f, 0.24f, 0.32f, 1}, kBar{0.95f, 0.7f, 0.2f, 1};
    buildUi(scene, canvas,
            UiNode{.name = "loadingBG", .kind = UiKind::Panel, .color = kBack, .children = {
                {.name = "loadingTitle", .kind = UiKind::Label, .place = at(kCenter, {0, -140}, {900, 90}),
                 .text = "MAINLINE", .fontSize = 72},
                {.name = "loadingHint", .kind = UiKind::Label, .place = at(kCenter, {0, -60}, {900, 50}),
                 .text = "Obey the signals, mind the speed boards", .textColor = {0.8f, 0.85f, 0.9f, 1},
                 .fontSize = 28},
                {.name = "barTrack", .kind = UiKind::Image, .place = at(kCenter, {0, 60}, {820, 36}),
                 .color = kTrack, .children = {
                    {.name = "Fill_Bar", .kind = UiKind::Image, .place = fill(), .color = kBar, .fillAmount = 0},
                }},
                {.name = "Count_TXT", .kind = UiKind::Label, .place = at(kCenter, {0, 120}, {300, 50}),
                 .text = "0 %", .fontSize = 34},
            }});
    GameObject& loader = scene.create("Loading_Script");
    auto& ls = loader.addComponent<Loading_Script>();
    // The lookup result is used directly, so "Fill_Bar" here and "Count_TXT" below must stay
    // spelled as in the tree above.
    ls.Fill_Bar = scene.findAny("Fill_Bar")->getComponent<Image>();
    ls.Count_TXT = scene.findAny("Count_TXT")->getComponent<Label>();
}

void registerLoadingScene(SceneManager& scenes) { scenes.add("Loading", buildLoadingScene); }

}  // namespace ml
