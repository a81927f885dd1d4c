/*
 * Keeps a wait in the store that a self-restarting routine lowers by one each second, and takes
 * off the time spent away on return. kFoucusSss joins the two parts: leaving stamps the exit time
 * and sets it to 1, and the first update to see 1 clears it and settles the difference.
 * timeLeft_Tap10X is a copy that can lag behind the stored wait while the countdown runs.
 */
#include "menus/Counter.h"

#include "platform/Runtime.h"
#include "state/SaveKeys.h"
#include "state/SaveStamps.h"

namespace ml {

SettingsStore& Counter::store() const { return runtime().store(); }

void Counter::start() {
    if (store().getInt(SaveKeys::kOneTimeSet) == 0) {
        // The marker is written together with the values it stands for, and later starts then keep
        // the stored wait.
        SettingsStore::Batch batch(store());
        store().setFloat(SaveKeys::kFreecoinEnableTime, 0.0f);
        store().setInt(SaveKeys::kFoucusSss, 0);
        store().setInt(SaveKeys::kOneTimeSet, 1);
    }
    timeLeft_Tap10X = store().getFloat(SaveKeys::kFreecoinEnableTime);
    // A wait left running in an earlier visit of the home scene goes on counting.
    if (countsDown && timeLeft_Tap10X > 0 && store().getInt(SaveKeys::kFoucusSss) == 0) startCountdown();
}

void Counter::onApplicationPause(bool) { leaving(); }
void Counter::onApplicationQuit() { leaving(); }

// Pausing, resuming and quitting all come here. A second call before the next update finds 1 and
// so keeps the first exit stamp.
void Counter::leaving() {
    if (store().getInt(SaveKeys::kFoucusSss) == 0) {
        store().setString(SaveKeys::kExitTime, exitTimeNow(runtime().clock()));
        // The cached wait follows the stored one, which the countdown has been lowering.
        timeLeft_Tap10X = store().getFloat(SaveKeys::kFreecoinEnableTime);
        if (timeLeft_Tap10X > 0) store().setFloat(SaveKeys::kFreecoinEnableTime, timeLeft_Tap10X);
    }
    store().setInt(SaveKeys::kFoucusSss, 1);
}

void Counter::update() {
    if (store().getInt(SaveKeys::kFoucusSss) != 1) return;
    store().setInt(SaveKeys::kFoucusSss, 0);
    CurrentDate = runtime().clock().nowLocalTicks();
    auto away = secondsAwaySince(store().getString(SaveKeys::kExitTime), runtime().clock());
    if (!away) return;
    if (timeLeft_Tap10X > 0) {
        // With 1000 seconds left, 400 away leaves 600 and the countdown resumes; 1500 away gives
        // -500, which is put back to 0.
        store().setFloat(SaveKeys::kFreecoinEnableTime, timeLeft_Tap10X - static_cast<float>(*away));
        timeLeft_Tap10X = store().getFloat(SaveKeys::kFreecoinEnableTime);
        if (timeLeft_Tap10X > 0)
            FreeCoin_Wait_Enable();
        else
            store().setFloat(SaveKeys::kFreecoinEnableTime, 0.0f);
    }
}

void Counter::FreeCoin_Wait_Enable() {
    if (countsDown) startCountdown();
    store().setFloat(SaveKeys::kFreecoinEnableTime, timeLeft_Tap10X);
}

void Counter::FreeCoin_Disable() {
    startCountdown();
    // The routine sleeps a second before reading the store, so it counts from this value although
    // it was started first.
    store().setFloat(SaveKeys::kFreecoinEnableTime, 3600.0f);
    timeLeft_Tap10X = 3600.0f;
}

// One chain at a time: a second chain beside the first would count two seconds per second.
void Counter::startCountdown() {
    stopRoutines("Coin_WaitDelay");
    startRoutine("Coin_WaitDelay", Coin_WaitDelay());
}

Routine Counter::Coin_WaitDelay() {
    co_await wait(1.0);
    // Reading the stored wait instead of the copy lets a tick pick up whatever was written during
    // its sleep.
    float left = store().getFloat(SaveKeys::kFreecoinEnableTime);
    if (left <= 0) co_return;
    store().setFloat(SaveKeys::kFreecoinEnableTime, left - 1);
    startRoutine("Coin_WaitDelay", Coin_WaitDelay());
}

}  // namespace ml
