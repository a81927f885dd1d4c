#include "app/ExitSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace ml {

namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void noteSignal(int sig) {
    g_received = sig;
}

}  // namespace

void ExitSignals::install() {
    struct sigaction sa {};
    sa.sa_handler = noteSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal ends the run at once
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
}

int ExitSignals::received() {
    return g_received;
}

}  // namespace ml
