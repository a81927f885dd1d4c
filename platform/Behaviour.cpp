/*
 * Forwards a behaviour's timed work to the runtime's scheduler, filed under the behaviour's own
 * pointer and a name. Stopping, cancelling and querying therefore reach only what this same object
 * started, and destruction clears whatever is left under its pointer.
 */
#include "platform/Behaviour.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace ml {

Behaviour::~Behaviour() {
    // The scheduler is reached through the runtime, so a behaviour destroyed when none exists must
    // not ask for it.
    if (Runtime::exists()) {
        Runtime::current().scheduler().stopAll(this);
        Runtime::current().scheduler().cancelAllInvokes(this);
    }
}

void Behaviour::startRoutine(const std::string& name, Routine routine) {
    // As in any behaviour engine, an inactive object cannot run routines.
    if (!gameObject().activeInHierarchy() || gameObject().isDestroyed()) return;
    rt().scheduler().start(this, name, std::move(routine));
}

void Behaviour::stopRoutines(const std::string& name) { rt().scheduler().stop(this, name); }
void Behaviour::stopAllRoutines() { rt().scheduler().stopAll(this); }
int Behaviour::runningRoutines(const std::string& name) const { return rt().scheduler().running(this, name); }

// Unlike startRoutine(), this does not look at the active state, so an inactive object's call is
// passed on too.
void Behaviour::invoke(const std::string& name, double delay, std::function<void()> fn) {
    rt().scheduler().invoke(this, name, delay, std::move(fn));
}

void Behaviour::invokeRepeating(const std::string& name, double delay, double period, std::function<void()> fn) {
    rt().scheduler().invokeRepeating(this, name, delay, period, std::move(fn));
}

void Behaviour::cancelInvoke(const std::string& name) { rt().scheduler().cancelInvoke(this, name); }
void Behaviour::cancelInvoke() { rt().scheduler().cancelAllInvokes(this); }
bool Behaviour::isInvoking(const std::string& name) const { return rt().scheduler().isInvoking(this, name); }

bool Behaviour::isActiveAndEnabled() const { return enabled && gameObject().activeInHierarchy(); }

}  // namespace ml
