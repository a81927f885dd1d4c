#pragma once
// Base of every game behaviour: the hooks the runtime calls and the helpers for
// timed routines and delayed calls. Hooks run on the single main loop.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace ml {

class GameObject;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}  // a copy starts its own life
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override;

    // Hooks, in the order of a behaviour's life.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The per-frame step. This base version only tells the runtime that the
    // behaviour has none, so that it is not called again: an override never
    // calls Behaviour::update().
    virtual void update() { noUpdate_ = true; }
    virtual void onTriggerEnter(GameObject& other) {}
    virtual void onTriggerStay(GameObject& other) {}
    virtual void onTriggerExit(GameObject& other) {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Timed routines by name: starting a name twice runs two copies; stopping ends every copy.
    void startRoutine(const std::string& name, Routine routine);
    void stopRoutines(const std::string& name);
    void stopAllRoutines();
    int runningRoutines(const std::string& name) const;

    // Delayed and repeating calls in game time.
    void invoke(const std::string& name, double delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, double delay, double period, std::function<void()> fn);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    bool isActiveAndEnabled() const;

private:
    friend class GameObject;
    friend class Runtime;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool noUpdate_ = false;        // has no per-frame step of its own
    std::size_t liveIndex_ = 0;    // place in Runtime::live_
    std::uint64_t wakeOrder_ = 0;  // creation order, for the per-frame steps
};

}  // namespace ml
