#pragma once
// Plays a recorded run back on the real train: the speed the run had, set in the timed
// phase of the frame in which the run set it, and the turn flags, set before the train
// moves in the frame in which the run's keys set them. Everything else (markers,
// signals, stations, the clock, the score) runs as it did, so the replay ends as the
// run ended. The throttle, brake and turn keys take no touches meanwhile.
#include <cstdint>
#include <optional>

#include "journey/RunRecord.h"
#include "platform/Behaviour.h"
#include "platform/Routine.h"

namespace ml {

class RunReplay : public Behaviour {
public:
    // The run the program was asked to play back; level scenes of its journey replay it.
    static inline std::optional<RunRecord> pending;

    void start() override;
    void update() override;
    bool playing() const { return playing_; }

private:
    // Each frame in the timed phase, first of all routines: the speed as the run set it there.
    Routine followSpeed();
    void applySpeed();
    std::uint32_t nowMs() const;
    RunRecord run_;
    double startedAt_ = 0;
    std::size_t nextSpeed_ = 0, nextTurn_ = 0;
    int speed_ = 0;
    std::uint8_t flags_ = 0;
    bool playing_ = false;
};

}  // namespace ml
