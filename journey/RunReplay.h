#pragma once
// Plays a recorded run back on the real train: each frame, before the train moves, the
// speed and the turn flags the run had at this game time. Everything else (markers,
// signals, stations, the clock, the score) runs as it did, so the replay ends as the
// run ended. The throttle, brake and turn keys take no touches meanwhile.
#include <cstdint>
#include <optional>

#include "journey/RunRecord.h"
#include "platform/Behaviour.h"

namespace ml {

class RunReplay : public Behaviour {
public:
    // The run the program was asked to play back; level scenes of its journey replay it.
    static inline std::optional<RunRecord> pending;

    void start() override;
    void update() override;
    bool playing() const { return playing_; }

private:
    RunRecord run_;
    double startedAt_ = 0;
    std::size_t nextSpeed_ = 0, nextTurn_ = 0;
    int speed_ = 0;
    std::uint8_t flags_ = 0;
    bool playing_ = false;
};

}  // namespace ml
