#pragma once
// The names of the clips the audio sources of the sound object, the music player and the
// switches use. The desktop backend synthesises each by name (docs/sounds.md).
namespace ml::clips {

inline constexpr const char* kClick = "click";
inline constexpr const char* kAlert = "alert";
inline constexpr const char* kPurchase = "purchase";
inline constexpr const char* kUnlock = "unlock";
inline constexpr const char* kLoading = "loading";
inline constexpr const char* kReward = "reward";
inline constexpr const char* kNotEnoughXp = "not_enough_xp";
inline constexpr const char* kLevelComplete = "level_complete";
inline constexpr const char* kRain = "rain";
inline constexpr const char* kJourneyMusic = "journey_music";
inline constexpr const char* kHomeMusic = "home_music";
inline constexpr const char* kLoadingMusic = "loading_music";
inline constexpr const char* kStationChime = "station_chime";
inline constexpr const char* kAnnouncement = "announcement";
inline constexpr const char* kSignalClear = "signal_clear";

}  // namespace ml::clips
