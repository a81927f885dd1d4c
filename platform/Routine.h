#pragma once
// A timed routine: a coroutine of a behaviour that runs in steps separated by
// waits. Write `Routine waitForX() { ...; co_await wait(1.0); ... }` and start
// it with Behaviour::startRoutine("waitForX", waitForX()).
#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace ml {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended at creation; the scheduler resumes it at once when it starts.
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_{};
};

// Awaitable that records what the routine waits for; the scheduler decides when it resumes.
struct WaitRequest {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = kind;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Seconds of scaled game time; stands still while the time scale is 0.
inline WaitRequest wait(double seconds) { return {WaitKind::GameSeconds, seconds}; }
// Seconds of unscaled time (menus that must run while the game is paused).
inline WaitRequest waitRealtime(double seconds) { return {WaitKind::RealSeconds, seconds}; }
// Resume in the next frame.
inline WaitRequest nextFrame() { return {WaitKind::NextFrame, 0}; }

}  // namespace ml
