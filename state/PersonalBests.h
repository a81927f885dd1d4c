#pragma once
// The personal bests of each journey, country and difficulty: the fastest completed run on
// the journey clock and the best accuracy of a completed run, kept in the settings store.
#include <string>

namespace ml {

class PersonalBests {
public:
    struct Record {
        int seconds = 0;   // 0: no completed run recorded
        int accuracy = 0;  // percent
        bool any() const { return seconds > 0; }
    };
    // What a completed run did to the record.
    struct Result {
        Record before;
        Record after;
        bool newTime = false;
        bool newAccuracy = false;
    };

    // The record of journey `level` of the country "TRAIN_TYPE" names, on the difficulty
    // "DIFFICULTY" names.
    static Record read(int level);
    static Record read(bool india, int level, int difficulty);
    // A run of journey `level` was completed on `difficulty` in `seconds` on the journey clock
    // with `accuracy`: the better values are written (in the caller's batch, with the
    // completion's own writes). A run under one second counts as one, so that a recorded time
    // is never 0.
    static Result record(int level, int seconds, int accuracy, int difficulty);
    // The same for a journey from a link, under its content key (both countries share it).
    static Record readLinked(const std::string& key, int difficulty);
    static Result recordLinked(const std::string& key, int seconds, int accuracy, int difficulty);

    // "New best: 02:41, 14 s faster", "New best: 02:41" (the first), "Best: 02:30" (not beaten),
    // each followed by the accuracy when it is a new best.
    static std::string completionLine(const Result& r);
    // The journey card's line: "Best 02:41, accuracy 93%", or "No best yet".
    static std::string cardLine(const Record& r);

    // The last result recorded in this run of the app (for the completion panel).
    static Result& last();

private:
    static Result recordUnder(const std::string& timeKey, const std::string& accuracyKey, int seconds, int accuracy);
};

}  // namespace ml
