/*
 * Lays out the journey details panel as a UI tree, builds it under the end panels' root and hands
 * its parts to a Debrief_Dialog component. The tree and the hand-over meet only through element
 * names ending in an index, so the names and loop bounds in debriefTree() and buildDebrief() must
 * stay equal. The text lines start empty and the chart pieces inactive. The keys reach the dialog
 * through a Ref tested at each tap.
 */
#include "scenes/DebriefUi.h"
// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <string>
#include <vector>

#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "menus/Debrief_Dialog.h"
#include "platform/ui/Button.h"

namespace ml {

namespace {

using namespace style;

// Eleven lines of 32 starting at 100 end at 452, just above the chart's caption at 454; one more
// would run into it.
constexpr int kLines = 11;
constexpr Vec2 kBox{1040, 680};
// Placed at x 132, the chart ends at 132 + 860 = 992, the same right edge as the text lines (48 +
// 944).
constexpr Vec2 kChart{860, 96};

UiNode debriefTree() {
    std::vector<UiNode> inside;
    for (int i = 0; i < kLines; ++i)
        inside.push_back(label("debriefLine" + std::to_string(i), at(kTopLeft, {48, 100 + 32.0f * i}, {944, 32}), "",
                               24, TextAlign::Left));
    std::vector<UiNode> chart;
    chart.push_back({.name = "debriefChartBase",
                     .kind = UiKind::Image,
                     .place = at(kBottomLeft, {0, 0}, {kChart.x, 2}, {0, 1}),
                     .color = kMuted,
                     .raycast = false});
    // One flat and one rise piece for each gap between neighbouring points, so 5 points would give
    // 4 pairs. Writing `i + 1 <` avoids subtracting from an unsigned count.
    for (std::size_t i = 0; i + 1 < Debrief_Dialog::kChartPoints; ++i) {
        const std::string n = std::to_string(i);
        chart.push_back(
            {.name = "debriefFlat" + n, .kind = UiKind::Image, .color = kGold, .active = false, .raycast = false});
        chart.push_back(
            {.name = "debriefRise" + n, .kind = UiKind::Image, .color = kGold, .active = false, .raycast = false});
    }
    inside.push_back(label("debriefChartCaption", at(kTopLeft, {48, 454}, {520, 30}), "ACCURACY ALONG THE WAY", 24,
                           TextAlign::Left, kMuted));
    // The figures sit level with their lines: the chart's top is 100, its bottom 0.
    inside.push_back(
        label("debriefChartTop", at(kTopLeft, {48, 500 - 14}, {80, 28}), "100", 24, TextAlign::Left, kMuted));
    // The chart's bottom is at 500 + 96 = 596; half the label's height of 28 is taken off, so its
    // middle falls on that line.
    inside.push_back(label("debriefChartBottom", at(kTopLeft, {48, 500 + kChart.y - 14}, {80, 28}), "0", 24,
                           TextAlign::Left, kMuted));
    inside.push_back({.name = "debriefChart",
                      .kind = UiKind::Empty,
                      .place = at(kTopLeft, {132, 500}, kChart),
                      .children = std::move(chart)});
    inside.push_back(captionKey("debriefCloseBtn", at(kTopRight, {-12, -3}, {200, 90}), "back", "Back", kQuiet, 28));
    UiNode panel = dialog("debriefPanel", kBox, "Journey Details", kBlue, std::move(inside), "debriefTitle");
    // The index relies on dialog() putting the box first among the panel's children.
    panel.children[0].color.a = 1;  // it covers the end panel: nothing of that may show through
    return panel;
}

// A missing object, or one without a Button, is passed over, so callers can hand in a lookup's
// result unchecked.
void onClick(GameObject* o, std::function<void()> fn) {
    if (!o) return;
    if (auto* b = o->getComponent<Button>()) b->onClick.push_back(std::move(fn));
}

// Every object named `name` under `root`.
void collect(GameObject& root, const std::string& name, std::vector<GameObject*>& out) {
    // The root itself is not tested, and the search goes on below a match.
    for (Transform* c : root.transform().children()) {
        if (c->gameObject().name() == name) out.push_back(&c->gameObject());
        collect(c->gameObject(), name, out);
    }
}

}  // namespace

void buildDebrief(Scene& s, GameObject& panelRoot) {
    std::vector<GameObject*> keys;
    // Collected before the panel is built, so the search walks only what was already under the
    // root.
    collect(panelRoot, "debriefBtn", keys);
    GameObject& panel = buildUi(s, panelRoot, debriefTree());
    auto& dlg = panel.addComponent<Debrief_Dialog>();
    for (int i = 0; i < kLines; ++i)
        if (GameObject* o = panel.findChild("debriefLine" + std::to_string(i)))
            dlg.lines.emplace_back(o->getComponent<Label>());
    dlg.chartSize = kChart;
    // Both lists are filled in the same pass, so flats[i] and rises[i] belong to the same stretch
    // of the chart.
    for (std::size_t i = 0; i + 1 < Debrief_Dialog::kChartPoints; ++i) {
        dlg.flats.emplace_back(panel.findChild("debriefFlat" + std::to_string(i)));
        dlg.rises.emplace_back(panel.findChild("debriefRise" + std::to_string(i)));
    }
    Ref<Debrief_Dialog> d(&dlg);
    for (GameObject* k : keys)
        onClick(k, [d] {
            if (d) d->open();
        });
    onClick(panel.findChild("debriefCloseBtn"), [d] {
        if (d) d->close();
    });
}

}  // namespace ml
