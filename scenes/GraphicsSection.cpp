/*
 * Builds the graphics page of the home scene's settings and keeps its two keys in step with the
 * stored choices. build lays out the page, wires the keys by name and gives the new section its
 * references to the page and the settings panel. A tap stores a choice through GraphicsSettings,
 * and refresh then reads it back, so the section keeps no copy that could go stale. While the page
 * shows, update also polls the back key and refreshes the keys each frame.
 */
#include "scenes/GraphicsSection.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <functional>
#include <vector>

#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/SettingsPage.h"
#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "state/GraphicsSettings.h"

namespace ml {

namespace {

using namespace style;

UiNode graphicsPage() {
    std::vector<UiNode> c = {
        label("graphicsTitle", at(kTopLeft, {40, 24}, {560, 70}), "GRAPHICS", 44, kWhite, TextAlign::Left),
        button("graphicsBackBtn", at(kTopRight, {-24, 16}, {200, 90}), "DONE", kAccent),
        label("graphicsQualityCaption", at(kTopLeft, {40, 120}, {520, 44}), "QUALITY", 30, kWhite, TextAlign::Left),
        label("graphicsQualityHint", at(kTopLeft, {40, 166}, {560, 36}), "Lower draws less for a smoother run", 24,
              kMuted, TextAlign::Left),
        button("graphicsQualityBtn", at(kTopRight, {-24, 118}, {300, 90}), "AUTO", kQuiet, 26),
        label("graphicsFrameCapCaption", at(kTopLeft, {40, 240}, {520, 44}), "FRAME RATE", 30, kWhite, TextAlign::Left),
        label("graphicsFrameCapHint", at(kTopLeft, {40, 286}, {560, 36}), "30 saves the battery", 24, kMuted,
              TextAlign::Left),
        button("graphicsFrameCapBtn", at(kTopRight, {-24, 238}, {300, 90}), "60", kQuiet, 26),
    };
    return screen("graphics", kDim,
                  {{.name = "graphicsBox",
                    .kind = UiKind::Panel,
                    .place = at(kCenter, {0, 0}, {960, 380}),
                    .color = kSheet,
                    .children = std::move(c)}});
}

}  // namespace

void GraphicsSection::open() {
    if (SettingsPage::open(runtime(), setting.get(), panel.get(), "graphicsBox")) refresh();
}

void GraphicsSection::close() {
    SettingsPage::close(setting.get(), panel.get());
}

void GraphicsSection::refresh() {
    Scene* s = gameObject().scene();
    if (!s) return;
    // An empty value stands for the game's own pick: the key reads AUTO and showKey gets false,
    // while a stored quality gives its name and true.
    const std::optional<int> chosen = GraphicsSettings::chosenQuality();
    SettingsPage::showKey(*s, "graphicsQualityBtn", chosen ? GraphicsSettings::qualityName(*chosen) : "AUTO",
                          chosen.has_value());
    const int cap = GraphicsSettings::frameCap();
    // 60 counts as the ordinary state and another cap as a choice, so a cap of 30 shows "30" with
    // true.
    SettingsPage::showKey(*s, "graphicsFrameCapBtn", std::to_string(cap), cap != 60);
}

void GraphicsSection::update() {
    // The back key is read below this test, so a press while the page is hidden does nothing here.
    if (!panel || !panel->activeSelf()) return;
    // The home menu's back key closes the page as the DONE key does.
    if (runtime().input().getKeyDown(Key::Back)) {
        SettingsPage::click(runtime());
        close();
        return;
    }
    refresh();  // the game's own pick may change while the page shows
}

GraphicsSection& GraphicsSection::build(Scene& s, GameObject& canvas) {
    GameObject& pageObj = buildUi(s, canvas, graphicsPage());
    if (GameObject* box = s.findAny("graphicsBox")) box->addComponent<Animation>().clips = {"ScaleIn_Ani"};
    // The key on the settings panel, in its top corner.
    if (GameObject* settingBox = s.findAny("settingBox"))
        buildUi(s, *settingBox, button("graphicsBtn", at(kTopRight, {-16, 24}, {176, 90}), "GRAPHICS", kBlue, 26));

    auto& section = s.create("GraphicsSection").addComponent<GraphicsSection>();
    section.panel = &pageObj;
    section.setting = s.findAny("setting");

    // g is tested before each use because the buttons hold these handlers and may outlast the
    // section.
    Ref<GraphicsSection> g(&section);
    // Runs act first and refreshes after it, so the key shows the value just stored; a name with
    // no button is skipped.
    auto wire = [&s, g](const std::string& name, std::function<void()> act) {
        if (Button* b = SettingsPage::find<Button>(s, name))
            b->onClick.push_back([g, act, key = Ref<Button>(b)] {
                SettingsPage::click(key->runtime());  // a key is tapped only in a live scene
                act();
                if (g) g->refresh();
            });
    };
    wire("graphicsBtn", [g] {
        if (g) g->open();
    });
    wire("graphicsBackBtn", [g] {
        if (g) g->close();
    });
    wire("graphicsQualityBtn",
         [] { GraphicsSettings::setQuality(GraphicsSettings::nextQuality(GraphicsSettings::chosenQuality())); });
    // Toggles on 60: 60 goes to 30, and 30 or another stored cap goes back to 60.
    wire("graphicsFrameCapBtn", [] { GraphicsSettings::setFrameCap(GraphicsSettings::frameCap() == 60 ? 30 : 60); });
    section.refresh();
    return section;
}

}  // namespace ml
