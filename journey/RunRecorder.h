#pragma once
// Writes down the journey being driven: from the level's start, every change of the
// train's speed and of the turn flags with the game time of the frame that made it. Lives on the first object of
// a level scene, so that each frame it reads what the frame before left, before the
// train moves on it. When the journey is completed the run is offered as the best run
// (inside the completion's batch of writes).
#include <cstdint>

#include "journey/RunRecord.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SettingsStore.h"

namespace ml {

class Runtime;

class RunRecorder : public Behaviour {
public:
    static inline Ref<RunRecorder> instance;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The journey was completed on `difficulty`: closes the run and offers it as that
    // difficulty's best run.
    static void journeyCompleted(SettingsStore& store, int difficulty);
    // True while the runtime's active scene is journey `level`'s own (not a level file run by hand).
    static bool inJourneyScene(const Runtime& runtime, int level);

    // The run so far (for tests and tools).
    const RunRecord& run() const { return run_; }
    bool recording() const { return started_ && !closed_; }

private:
    std::uint32_t nowMs() const;
    void sample();
    RunRecord run_;
    double startedAt_ = 0;
    std::uint32_t previousMs_ = 0;
    bool started_ = false;
    bool closed_ = false;
};

}  // namespace ml
