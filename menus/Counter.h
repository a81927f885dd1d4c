#pragma once
// The free-XP wait: 3600 seconds after the offer is taken, counted down once a second while
// the home scene runs; the time the app spends paused or closed is subtracted on return.
// Every scene carries one, so that leaving the app is stamped wherever it happens (home,
// loading or journey); only the home scene's counts down.
#include <cstdint>

#include "platform/Behaviour.h"

namespace ml {

class SettingsStore;

class Counter : public Behaviour {
public:
    static inline float timeLeft_Tap10X = 0;  // remaining wait as last read or computed here
    std::int64_t CurrentDate = 0;             // local ticks of the last return
    bool countsDown = true;                   // false: only the time away is kept

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // Restarts the wait at 3600 seconds (the control that takes the offer calls it).
    void FreeCoin_Disable();
    // Resumes the countdown from timeLeft_Tap10X.
    void FreeCoin_Wait_Enable();

private:
    SettingsStore& store() const;
    void leaving();
    void startCountdown();
    Routine Coin_WaitDelay();
};

}  // namespace ml
