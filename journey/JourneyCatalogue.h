#pragma once
// The journeys 0 to 9: name, origin, destination and the journey-time text shown
// on the level map. The same for both countries; the real time limit of a
// journey is its level scene's GamePlayManager::timer.
#include <array>
#include <string_view>

namespace ml {

struct JourneyDetails {
    std::string_view name;
    std::string_view fromStationName;
    std::string_view toStationName;
    std::string_view totalTimeDisplay;
};

inline constexpr std::array<JourneyDetails, 10> kJourneyCatalogue = {{
    {"JOURNEY-1", "DELHI", "PANJAB", "01:30"},
    {"JOURNEY-2", "DELHI", "INDORE", "02:00"},
    {"JOURNEY-3", "KOTA", "AHMEDABAD", "02:20"},
    {"JOURNEY-4", "MANALI", "JAMMU", "02:00"},
    {"JOURNEY-5", "NAGPUR", "PUNA", "02:25"},
    {"JOURNEY-6", "KANPUR", "ODISHA", "02:40"},
    {"JOURNEY-7", "KOLKATA", "KERALA", "02:15"},
    {"JOURNEY-8", "LUCKNOW", "AHMEDABAD", "05:37"},
    {"JOURNEY-9", "LEH", "UTTRAKHAND", "06:26"},
    {"JOURNEY-10", "RANCHI", "CHANDIGARH", "07:10"},
}};

// The row of journey `levelNo`, or null outside 0 to 9.
inline const JourneyDetails* journeyDetails(int levelNo) {
    return levelNo >= 0 && levelNo < static_cast<int>(kJourneyCatalogue.size()) ? &kJourneyCatalogue[levelNo] : nullptr;
}

}  // namespace ml
