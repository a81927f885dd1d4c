#pragma once
// The kind of reward the next rewarded video grants. The HUD handler keeps
// one as its `reward` member (GeneralFunctions::Reward is this type); both
// kinds grant the same XP when the video closes.
namespace ml {

enum class Reward { buyCoins = 0, freexp = 1 };

// XP added to "TOTAL_XP" for every rewarded video closed normally.
inline constexpr int kRewardedVideoXp = 500;

}  // namespace ml
