#include "platform/Behaviour.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace ml {

// Only a live scene's behaviours run routines and delayed calls, so a behaviour whose scene
// is not live has none to stop, count or cancel.

Behaviour::~Behaviour() {
    if (Runtime* live = liveRuntime()) {
        live->scheduler().stopAll(this);
        live->scheduler().cancelAllInvokes(this);
    }
}

void Behaviour::startRoutine(const std::string& name, Routine routine) {
    // As in any behaviour engine, an inactive object cannot run routines.
    if (!gameObject().activeInHierarchy() || gameObject().isDestroyed()) return;
    runtime().scheduler().start(this, name, std::move(routine));
}

void Behaviour::stopRoutines(const std::string& name) {
    if (Runtime* live = liveRuntime()) live->scheduler().stop(this, name);
}
void Behaviour::stopAllRoutines() {
    if (Runtime* live = liveRuntime()) live->scheduler().stopAll(this);
}
int Behaviour::runningRoutines(const std::string& name) const {
    Runtime* live = liveRuntime();
    return live ? live->scheduler().running(this, name) : 0;
}

void Behaviour::invoke(const std::string& name, double delay, std::function<void()> fn) {
    runtime().scheduler().invoke(this, name, delay, std::move(fn));
}

void Behaviour::invokeRepeating(const std::string& name, double delay, double period, std::function<void()> fn) {
    runtime().scheduler().invokeRepeating(this, name, delay, period, std::move(fn));
}

void Behaviour::cancelInvoke(const std::string& name) {
    if (Runtime* live = liveRuntime()) live->scheduler().cancelInvoke(this, name);
}
void Behaviour::cancelInvoke() {
    if (Runtime* live = liveRuntime()) live->scheduler().cancelAllInvokes(this);
}
bool Behaviour::isInvoking(const std::string& name) const {
    Runtime* live = liveRuntime();
    return live && live->scheduler().isInvoking(this, name);
}

bool Behaviour::isActiveAndEnabled() const { return enabled && gameObject().activeInHierarchy(); }

}  // namespace ml
