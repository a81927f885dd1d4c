#pragma once
// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl-C) end the run
// the way closing the window does: the handler only notes the signal, the main
// loop sees it after the frame, and the game quits and saves what it holds.
namespace ml {

class ExitSignals {
public:
    // Installs the handlers for the life of the process.
    static void install();
    // The signal that asked the run to end, or 0.
    static int received();
};

}  // namespace ml
