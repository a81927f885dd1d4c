#pragma once
// Judging a station stop by where the front of the train came to a stand: how far short of
// the platform's stop mark or past it. Every difficulty hears the verdict ("Stopped 1.8 m
// short"); only expert scores it (state/Difficulty.h): off the mark it costs accuracy, a
// little per metre and the full penalty outside the tolerance; within the precise band it
// earns some back, never over 100.
//
// The last verdict of the running journey stays here for the HUD; a journey's start clears it.
#include <string>

namespace ml {

class StopJudge {
public:
    StopJudge() = delete;

    struct Verdict {
        float metres = 0;        // + past the mark, - short of it
        std::string text;        // "Stopped 1.8 m short", with the score on expert
        int accuracyChange = 0;  // what it did to GameManager::accuracy
    };

    // "1.8 m short", "2.0 m past", "on the mark" (under 0.05 m either way).
    static std::string distanceText(float metres);
    // The verdict on a stop `metres` from the mark on `difficulty`; nothing is changed.
    static Verdict judge(float metres, int difficulty);
    // Judges a stop of the running journey (played on `difficulty`), applies the verdict to the
    // accuracy and keeps it.
    static const Verdict& stopped(float metres, int difficulty);

    static bool hasVerdict() { return hasVerdict_; }
    static const Verdict& last() { return last_; }
    static int stops() { return stops_; }
    static void reset();

private:
    static Verdict last_;
    static bool hasVerdict_;
    static int stops_;
};

}  // namespace ml
