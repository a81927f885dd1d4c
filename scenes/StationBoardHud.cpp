/*
 * Shows a name board while the train is near a station. The builder makes a hidden card with one
 * names node per station and gives the component its own copy of the station list; update() then
 * picks a station by distance and switches the nodes when the pick changes. Stations, names and
 * nodes are matched by index, so their order must agree.
 */
#include "scenes/StationBoardHud.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "platform/Math.h"
#include "platform/Runtime.h"

namespace ml {

using namespace style;

void StationBoardHud::update() {
    if (!train) train = runtime().find("Train");
    int near = -1;
    if (train) {
        const Vec3 at = train->transform().position();
        // The first station in list order within reach wins, not the nearest. Reach is measured
        // from the platform's centre, before and after it alike: with a halfLength of 60 it is
        // 310.
        for (std::size_t i = 0; i < stations.size() && near < 0; ++i)
            if (stations[i].centre &&
                distance(at, stations[i].centre->transform().position()) < stations[i].halfLength + kShownFrom)
                near = static_cast<int>(i);
    }
    // shown_ starts at -2, which near cannot be, so the first update gets past this check even
    // when no station is in reach (-1).
    if (near == shown_) return;
    shown_ = near;
    if (board) board->setActive(near >= 0);
    for (std::size_t i = 0; i < stations.size(); ++i)
        if (stations[i].names) stations[i].names->setActive(static_cast<int>(i) == near);
}

void addStationBoardHud(Scene& scene, GameObject& canvas, const std::vector<StationBoardHud::Station>& stations,
                        const std::vector<std::string>& names, const std::vector<std::string>& latin) {
    if (stations.empty()) return;
    const Color kBoard{0.97f, 0.82f, 0.12f, 0.96f}, kInk{0.05f, 0.05f, 0.05f, 1};
    std::vector<UiNode> inside;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const std::string n = std::to_string(i);
        // Without an English name, or with a shorter list, the first label takes the whole card
        // and the second stays empty.
        const bool two = i < latin.size() && !latin[i].empty();
        inside.push_back(
            {.name = "stationBoardNames" + n,
             .kind = UiKind::Empty,
             .place = fill(),
             .active = i == 0,
             .children = {
                 label("stationBoardName" + n, two ? at(kTop, {0, 8}, {284, 56}) : fill(8, 8, 8, 8),
                       i < names.size() ? names[i] : "", 38, kInk),
                 label("stationBoardLatin" + n, at(kBottom, {0, -6}, {284, 30}), two ? latin[i] : "", 22, kInk)}});
    }
    UiNode board = card("stationBoard", at(kTopLeft, {kM, 280}, {300, 104}), std::move(inside), kBoard);
    board.active = false;
    board.raycast = false;
    GameObject& obj = buildUi(scene, canvas, board);
    auto& hud = scene.create("StationBoardHud").addComponent<StationBoardHud>();
    hud.board = &obj;
    hud.stations = stations;
    for (std::size_t i = 0; i < hud.stations.size(); ++i)
        hud.stations[i].names = obj.findChild("stationBoardNames" + std::to_string(i));
}

}  // namespace ml
