/*
 * Builds the comfort page from a table of rows, adds the key that opens it to the settings panel,
 * and keeps the switches in step with the stored choices. A tap changes the value in
 * ComfortSettings and refresh() then reads all five back, so the component holds no copy of a
 * choice that could drift from the store. build() makes both trees before it wires anything,
 * because the keys are found by name. Opening and closing hand both panels to SettingsPage.
 */
#include "scenes/ComfortSection.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <functional>
#include <vector>

#include "audio/Sound_Manager.h"
#include "scenes/ComfortCanvas.h"
#include "scenes/SettingsPage.h"
#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "state/ComfortSettings.h"

namespace ml {

namespace {

using namespace style;

// `key` is the stem of three element names; refresh() and build() spell the "Btn" names out in
// full, so a changed stem has to be changed there too.
struct Row {
    const char* key;  // "comfort" + key + "Btn" / "Caption" / "Hint"
    const char* caption;
    const char* hint;
};
const Row kRows[] = {
    {"Shapes", "SIGNAL SHAPES", "A square for stop, a triangle for go"},
    {"Hand", "LEFT-HANDED", "Throttle and brake on the left"},
    {"Text", "TEXT SIZE", "Larger labels on every screen"},
    {"Haptics", "HAPTICS", "A pulse on horn, brake, crash, arrival"},
    {"Motion", "CALM MOTION", "No shake, no turning sky, slow blinks"},
};
// Rows are 100 apart and keys 90 tall, which leaves a gap of 10. The fifth row starts at 118 + 4 *
// 100 = 518 and its key ends at 608, inside the box's height of 640.
constexpr float kRowTop = 118, kRowStep = 100;

UiNode comfortPage() {
    std::vector<UiNode> c = {
        label("comfortTitle", at(kTopLeft, {40, 24}, {560, 70}), "COMFORT", 44, kWhite, TextAlign::Left),
        button("comfortBackBtn", at(kTopRight, {-24, 16}, {200, 90}), "DONE", kAccent),
    };
    for (int i = 0; i < 5; ++i) {
        const Row& r = kRows[i];
        const float y = kRowTop + kRowStep * static_cast<float>(i);
        const std::string k = r.key;
        c.push_back(label("comfort" + k + "Caption", at(kTopLeft, {40, y + 2}, {600, 44}), r.caption, 30, kWhite,
                          TextAlign::Left));
        c.push_back(
            label("comfort" + k + "Hint", at(kTopLeft, {40, y + 48}, {600, 36}), r.hint, 24, kMuted, TextAlign::Left));
        // "OFF" is only the text to start with; refresh() puts the stored value on the key.
        c.push_back(button("comfort" + k + "Btn", at(kTopRight, {-24, y}, {220, 90}), "OFF", kQuiet));
    }
    return screen("comfort", kDim,
                  {{.name = "comfortBox",
                    .kind = UiKind::Panel,
                    .place = at(kCenter, {0, 0}, {960, 640}),
                    .color = kSheet,
                    .children = std::move(c)}});
}

}  // namespace

void ComfortSection::open() {
    // The switches are read again only when SettingsPage reports that the page did open.
    if (SettingsPage::open(runtime(), setting.get(), panel.get(), "comfortBox")) refresh();
}

void ComfortSection::close() {
    SettingsPage::close(setting.get(), panel.get());
}

void ComfortSection::refresh() {
    Scene* s = gameObject().scene();
    if (!s) return;
    auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    SettingsPage::showKey(*s, "comfortShapesBtn", onOff(ComfortSettings::signalShapes()),
                          ComfortSettings::signalShapes());
    SettingsPage::showKey(*s, "comfortHandBtn", onOff(ComfortSettings::leftHanded()), ComfortSettings::leftHanded());
    // Text size has three values, so its key shows the number, and anything but 100 counts as
    // switched on: 125 gives "125%" and true.
    const int text = ComfortSettings::textScale();
    SettingsPage::showKey(*s, "comfortTextBtn", std::to_string(text) + "%", text != 100);
    SettingsPage::showKey(*s, "comfortHapticsBtn", onOff(ComfortSettings::haptics()), ComfortSettings::haptics());
    SettingsPage::showKey(*s, "comfortMotionBtn", onOff(ComfortSettings::reducedMotion()),
                          ComfortSettings::reducedMotion());
}

void ComfortSection::update() {
    // The home menu's back key closes the page as the DONE key does.
    if (panel && panel->activeSelf() && runtime().input().getKeyDown(Key::Back)) {
        SettingsPage::click(runtime());
        close();
    }
}

ComfortSection& ComfortSection::build(Scene& s, GameObject& canvas) {
    // The page comes first: the lookup of "comfortBox" below and the wiring further down search
    // the scene for names this call creates.
    GameObject& pageObj = buildUi(s, canvas, comfortPage());
    if (GameObject* box = s.findAny("comfortBox")) box->addComponent<Animation>().clips = {"ScaleIn_Ani"};
    // The key on the settings panel, beside its CLOSE key.
    if (GameObject* settingBox = s.findAny("settingBox"))
        buildUi(s, *settingBox, button("comfortBtn", at(kBottomLeft, {16, -24}, {176, 90}), "COMFORT", kBlue, 26));

    auto& section = s.create("ComfortSection").addComponent<ComfortSection>();
    section.panel = &pageObj;
    section.setting = s.findAny("setting");
    // The canvas may already carry a ComfortCanvas with its own options set; a second one would
    // scale and mirror the same elements again.
    if (!canvas.getComponent<ComfortCanvas>()) canvas.addComponent<ComfortCanvas>();

    // The handlers live in the buttons, not in the section, so they hold a Ref and test it before
    // each use.
    Ref<ComfortSection> c(&section);
    // Adds one handler to the named key, or does nothing if there is no such key. The order
    // matters: the click, then the change, then the refresh that shows it. `s` is used only while
    // wiring; the stored handler keeps its own copies of the rest.
    auto wire = [&s, c](const std::string& name, std::function<void()> flip) {
        if (Button* b = SettingsPage::find<Button>(s, name))
            b->onClick.push_back([c, flip, key = Ref<Button>(b)] {
                SettingsPage::click(key->runtime());  // a key is tapped only in a live scene
                flip();
                if (c) c->refresh();
            });
    };
    wire("comfortBtn", [c] {
        if (c) c->open();
    });
    wire("comfortBackBtn", [c] {
        if (c) c->close();
    });
    wire("comfortShapesBtn", [] { ComfortSettings::setSignalShapes(!ComfortSettings::signalShapes()); });
    wire("comfortHandBtn", [] { ComfortSettings::setLeftHanded(!ComfortSettings::leftHanded()); });
    wire("comfortTextBtn",
         [] { ComfortSettings::setTextScale(ComfortSettings::nextTextScale(ComfortSettings::textScale())); });
    wire("comfortHapticsBtn", [] { ComfortSettings::setHaptics(!ComfortSettings::haptics()); });
    wire("comfortMotionBtn", [] { ComfortSettings::setReducedMotion(!ComfortSettings::reducedMotion()); });
    // Replaces the "OFF" that every switch was built with before the page is first opened.
    section.refresh();
    return section;
}

}  // namespace ml
