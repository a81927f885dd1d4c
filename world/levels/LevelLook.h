#pragma once
// How a journey looks: the time of day, the weather and the land the line runs through.
// Read from the level file's "time", "weather" and "landscape"; a file without them keeps
// the midday look over the green plain.
#include <array>
#include <string>
#include <string_view>

namespace ml::levels {

enum class TimeOfDay { Dawn, Day, Dusk, Night };
enum class Weather { Clear, Rain, Fog };
enum class Landscape { Plain, Hills, Mountains, River, Desert, Town };

inline constexpr std::array<std::string_view, 4> kTimeNames = {"dawn", "day", "dusk", "night"};
inline constexpr std::array<std::string_view, 3> kWeatherNames = {"clear", "rain", "fog"};
inline constexpr std::array<std::string_view, 6> kLandscapeNames = {"plain", "hills",  "mountains",
                                                                    "river", "desert", "town"};

struct LevelLook {
    TimeOfDay time = TimeOfDay::Day;
    Weather weather = Weather::Clear;
    Landscape landscape = Landscape::Plain;

    bool dark() const { return time == TimeOfDay::Night; }
};

// The index of `name` in `names`, or -1 when it is none of them.
template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

inline std::string_view nameOf(TimeOfDay t) {
    return kTimeNames[static_cast<std::size_t>(t)];
}
inline std::string_view nameOf(Weather w) {
    return kWeatherNames[static_cast<std::size_t>(w)];
}
inline std::string_view nameOf(Landscape l) {
    return kLandscapeNames[static_cast<std::size_t>(l)];
}

}  // namespace ml::levels
