/*
 * Steps the session by counted frames of fixed length, untied to real time.
 */
#include "app/HeadlessRunner.h"

#include "app/GameSession.h"

namespace ml {

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
    GameSession session(o, out, err);
    if (!session.ready() || !session.start()) return kExitBadArguments;
    const double dt = 1.0 / o.fps;
    for (std::uint64_t frame = 0;; ++frame) {
        // Time is multiplied from the frame number, not summed, so rounding errors do not pile up.
        session.beforeFrame(static_cast<double>(frame) * dt);
        session.runtime().frame(dt);
        if (!session.afterFrame(static_cast<double>(frame + 1) * dt)) break;
    }
    return session.exitCode();
}

}  // namespace ml
