#pragma once
// The player's choice of how demanding a journey is ("DIFFICULTY": 0 relaxed, 1 standard,
// 2 expert; absent or anything else reads as standard) and the rules that follow from it.
// Standard is the journey as it always was: every rule here returns its input unchanged.
//
//   relaxed   twice the time; the over-speed check lets up to 9 over the limit go
//   standard  the journey's own time limit and penalties
//   expert    80 % of the time limit, every accuracy penalty doubled, and each station stop
//             judged by where the front of the train stood from the stop mark (a bonus within
//             1 m, a little per metre out to 5 m, a full penalty beyond)
//
// The expert time share comes from the careful autopilot (`mainline levels check` prints what
// it needs): with the slowest train, stopping on every mark, it uses 70-72 % of every journey's
// standard limit, so 80 % leaves it 10-12 % of the cut limit to spare.
#include <string>

namespace ml {

class Difficulty {
public:
    Difficulty() = delete;

    static constexpr int kRelaxed = 0;
    static constexpr int kStandard = 1;
    static constexpr int kExpert = 2;
    // The expert limit is this share of the standard one, rounded up to a whole second.
    static constexpr int kExpertTimePercent = 80;
    // Relaxed: how far over the limit the over-speed check lets a train go unpunished.
    static constexpr int kRelaxedOverSpeedGrace = 10;
    // Expert station stops, by how far the front stood from the mark: within kPreciseStop
    // they earn kPreciseStopBonus; out to kStopTolerance each started metre beyond the precise
    // band costs kStopPenaltyPerMetre; further out the stop costs kStopPenalty (penalties
    // before doubling: 3 m short costs 4 points, 6 m past 14).
    static constexpr float kPreciseStop = 1.0f;
    static constexpr float kStopTolerance = 5.0f;
    static constexpr int kStopPenaltyPerMetre = 1;
    static constexpr int kStopPenalty = 7;  // as the over-speed penalty
    static constexpr int kPreciseStopBonus = 5;

    // The stored choice, read from the settings store (standard without a runtime).
    static int current();
    static void set(int difficulty);
    // Anything outside 0..2 is standard.
    static int normalised(int difficulty);
    // "RELAXED", "STANDARD", "EXPERT".
    static std::string name(int difficulty);

    // The journey's time limit on `difficulty` for a standard limit of `seconds`.
    static int timeLimit(int seconds, int difficulty);
    // The accuracy points a penalty of `points` costs on `difficulty`.
    static int penaltyPoints(int points, int difficulty);
    // Whether the over-speed check punishes `speed` under the limit `limit`.
    static bool overSpeedPunished(int speed, int limit, int difficulty);
    // Whether station stops are judged against the stop mark (and change the accuracy).
    static bool judgesStops(int difficulty);
    // The stars a completion earns with `accuracy`: the completion panel's rule, 1 to 3.
    static int starsForAccuracy(int accuracy);
};

}  // namespace ml
