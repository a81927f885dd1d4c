/*
 * Runs coroutines and delayed calls against the game clock. Starting a routine runs it to its
 * first wait; after that, tick resumes each routine whose wait is over and then makes the calls
 * that are due. Stopping or cancelling only marks an entry, and sweep does the erasing once depth_
 * is back to zero. That lets routines and calls start, stop or cancel others while tick is still
 * walking the lists.
 */
#include "platform/Scheduler.h"

#include <algorithm>

namespace ml {

namespace {
constexpr double kTimeEpsilon = 1e-9;  // absorbs the rounding of summed frame times
}

Scheduler::~Scheduler() { clear(); }

bool Scheduler::due(WaitKind kind, double target, std::uint64_t frame) const {
    if (time_.frameCount <= frame) return false;  // never in the frame that started the wait
    switch (kind) {
        case WaitKind::NextFrame: return true;
        // Ten frames of 0.1 s add up to slightly less than 1.0, so without the epsilon a
        // one-second wait would end a frame late.
        case WaitKind::GameSeconds: return time_.time + kTimeEpsilon >= target;
        case WaitKind::RealSeconds: return time_.unscaledTime + kTimeEpsilon >= target;
        case WaitKind::None: return true;
    }
    return true;
}

// Runs the routine to its next wait or its end, then copies the wait from the promise into the
// entry for due to test. While running is set, tick won't resume the entry again and sweep won't
// free it, even if the routine stops itself.
void Scheduler::resume(RoutineEntry& e) {
    auto h = e.routine.handle();
    e.running = true;
    ++depth_;
    h.resume();
    --depth_;
    e.running = false;
    if (h.done()) {
        e.stopped = true;
        return;
    }
    auto& p = h.promise();
    e.kind = p.waitKind;
    e.frame = time_.frameCount;
    e.target = p.waitKind == WaitKind::RealSeconds ? time_.unscaledTime + p.waitSeconds : time_.time + p.waitSeconds;
}

void Scheduler::start(Behaviour* owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    // The entry is listed before its first run, so the routine can already be counted or stopped
    // by name from inside that run.
    routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{owner, std::move(name), std::move(routine)}));
    RoutineEntry* e = routines_.back().get();  // stable: entries are heap-allocated
    resume(*e);
    if (depth_ == 0) sweep();
}

void Scheduler::stop(const Behaviour* owner, const std::string& name) {
    for (auto& e : routines_)
        if (e->owner == owner && e->name == name) e->stopped = true;
    // When called from inside a routine or a delayed call, the marked entry stays in the list
    // until the outermost tick or start sweeps it.
    if (depth_ == 0) sweep();
}

void Scheduler::stopAll(const Behaviour* owner) {
    for (auto& e : routines_)
        if (e->owner == owner) e->stopped = true;
    if (depth_ == 0) sweep();
}

int Scheduler::running(const Behaviour* owner, const std::string& name) const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [&](const auto& e) {
        return e->owner == owner && e->name == name && !e->stopped;
    }));
}

void Scheduler::invoke(Behaviour* owner, std::string name, double delay, std::function<void()> fn) {
    calls_.push_back(std::make_unique<CallEntry>(
        CallEntry{owner, std::move(name), std::move(fn), time_.time + std::max(0.0, delay), -1.0, time_.frameCount}));
}

void Scheduler::invokeRepeating(Behaviour* owner, std::string name, double delay, double period,
                                std::function<void()> fn) {
    calls_.push_back(std::make_unique<CallEntry>(CallEntry{owner, std::move(name), std::move(fn),
                                                           time_.time + std::max(0.0, delay),
                                                           std::max(period, 1e-4), time_.frameCount}));
}

void Scheduler::cancelInvoke(const Behaviour* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c->owner == owner && c->name == name) c->cancelled = true;
}

void Scheduler::cancelAllInvokes(const Behaviour* owner) {
    for (auto& c : calls_)
        if (c->owner == owner) c->cancelled = true;
}

bool Scheduler::isInvoking(const Behaviour* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const auto& c) { return c->owner == owner && c->name == name && !c->cancelled; });
}

void Scheduler::tick() {
    // Holding depth_ above zero stops nested sweeps from shifting the entries that the index loops
    // below rely on.
    ++depth_;
    // Routines started during this phase are not resumed again in it: they ran up to
    // their first wait when started, and a wait never ends in the frame that began it.
    const std::size_t routineCount = routines_.size();
    for (std::size_t i = 0; i < routineCount; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->stopped || e->running || !due(e->kind, e->target, e->frame)) continue;
        resume(*e);
    }
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        CallEntry* c = calls_[i].get();
        if (c->cancelled || !due(WaitKind::GameSeconds, c->target, c->frame)) continue;
        if (c->period < 0) {
            // Marked before the call is made, so isInvoking no longer counts it and the function
            // may schedule the same name again.
            c->cancelled = true;
        } else {
            // The next target is counted from the last target, not from now, so lateness doesn't
            // build up: target 1.0 with period 0.5, run at 1.2, is next due at 1.5. Storing the
            // frame limits a call that has fallen behind to one run per frame.
            c->target += c->period;
            c->frame = time_.frameCount;
        }
        auto fn = c->fn;  // the call may cancel and so free its own entry's function
        fn();
    }
    --depth_;
    sweep();
}

void Scheduler::sweep() {
    if (depth_ != 0) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return e->stopped && !e->running; }),
                    routines_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c->cancelled; }),
                 calls_.end());
}

void Scheduler::clear() {
    routines_.clear();
    calls_.clear();
}

}  // namespace ml
