#pragma once
// Timed routines and delayed / repeating calls of every behaviour, resumed in
// the "due routines and delayed calls" phase of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameTime.h"
#include "platform/Routine.h"

namespace ml {

class Behaviour;

class Scheduler {
public:
    explicit Scheduler(const GameTime& time) : time_(time) {}
    ~Scheduler();

    // Runs the routine at once up to its first wait, then keeps it.
    void start(Behaviour* owner, std::string name, Routine routine);
    void stop(const Behaviour* owner, const std::string& name);
    void stopAll(const Behaviour* owner);
    int running(const Behaviour* owner, const std::string& name) const;

    void invoke(Behaviour* owner, std::string name, double delay, std::function<void()> fn);
    void invokeRepeating(Behaviour* owner, std::string name, double delay, double period, std::function<void()> fn);
    void cancelInvoke(const Behaviour* owner, const std::string& name);
    void cancelAllInvokes(const Behaviour* owner);
    bool isInvoking(const Behaviour* owner, const std::string& name) const;

    // Resumes due routines, then runs due calls (those that existed when the phase began).
    void tick();
    void clear();
    std::size_t routineCount() const { return routines_.size(); }

private:
    struct RoutineEntry {
        Behaviour* owner;
        std::string name;
        Routine routine;
        WaitKind kind = WaitKind::None;
        double target = 0;
        std::uint64_t frame = 0;
        bool stopped = false;
        bool running = false;
    };
    struct CallEntry {
        Behaviour* owner;
        std::string name;
        std::function<void()> fn;
        double target;
        double period;  // < 0: once
        std::uint64_t frame;
        bool cancelled = false;
    };

    void resume(RoutineEntry& e);
    bool due(WaitKind kind, double target, std::uint64_t frame) const;
    void sweep();

    const GameTime& time_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<CallEntry>> calls_;
    int depth_ = 0;  // > 0 while tick() or start() is resuming, so erasing waits
};

}  // namespace ml
