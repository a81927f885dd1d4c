#pragma once
// Which of the station designs a platform gets: a halt (a shelter on a short slab), a town
// station (a canopy along the platform beside the building) or a city terminus (a hall over
// the track and a big building). A station names its own in the level file ("design");
// without it the journey's last stop is its terminus, a station the train runs through a
// halt, and every other stop a town station.
#include <array>
#include <optional>
#include <string_view>

namespace ml::levels {

enum class StationDesign { Halt, Town, Terminus };

inline constexpr std::array<std::string_view, 3> kStationDesignNames = {"halt", "town", "terminus"};

// `stop`: the train halts there; `lastStop`: no stop lies further along the main line.
inline StationDesign defaultStationDesign(bool stop, bool lastStop) {
    if (!stop) return StationDesign::Halt;
    return lastStop ? StationDesign::Terminus : StationDesign::Town;
}

}  // namespace ml::levels
