#include "app/HeadlessRunner.h"

#include <iostream>
#include <optional>

#include "app/AppServices.h"
#include "app/JourneyStart.h"
#include "app/ScriptPlayer.h"
#include "app/StateWatch.h"
#include "backends/null/HeadlessDevice.h"
#include "content/GameScenes.h"
#include "content/levels/LevelFile.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"

namespace ml {

namespace {
constexpr double kSafetyLimitSeconds = 2 * 3600;  // a run without --seconds ends here at the latest
constexpr double kAfterJourneySeconds = 2;
}  // namespace

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
    std::optional<ScriptPlayer> script;
    if (o.script) {
        std::string error;
        script = ScriptPlayer::load(*o.script, error);
        if (!script) {
            err << "mainline: --script " << error << "\n";
            return kExitBadArguments;
        }
    }
    std::string error;
    AppServices app(o, error);
    if (!error.empty()) {
        err << "mainline: " << error << "\n";
        return kExitBadArguments;
    }
    Runtime rt(app.services());
    GameManager::init();
    if (app.headlessDevice()) app.headlessDevice()->setEvents(&rt.events());

    StateWatch watch(rt);
    rt.events().setSink([&](const std::string& line) {
        watch.observe(line);
        if (o.events) out << line << '\n';
    });
    if (!app.storeLog.empty()) {
        err << app.storeLog;
        rt.log().info(app.storeLog.substr(0, app.storeLog.size() - 1));
    }
    rt.onSceneActivated = [&](Scene& s) { watch.sceneActivated(s); };

    registerGameScenes(rt.scenes());
    if (o.levelFile) {
        std::vector<std::string> errors;
        auto level = loadLevelFile(*o.levelFile, errors);
        if (!level) {
            for (auto& e : errors) err << e << "\n";
            if (errors.empty()) err << "mainline: --level-file " << *o.levelFile << ": cannot be loaded\n";
            return kExitBadArguments;
        }
        rt.scenes().add(kLevelFileScene, [def = *level](Scene& s) { buildLevelScene(def, s); });
    }
    std::string startError = startFirstScene(rt, o);
    if (!startError.empty()) {
        err << "mainline: " << startError << "\n";
        return kExitBadArguments;
    }

    const double dt = 1.0 / o.fps;
    const double limit = o.seconds ? *o.seconds : kSafetyLimitSeconds;
    const double lastAction = script && !script->actions().empty() ? script->actions().back().at : 0;
    for (std::uint64_t frame = 0;; ++frame) {
        double now = static_cast<double>(frame) * dt;  // unscaled seconds since the program started
        if (now >= limit - 1e-9) break;
        if (script) script->play(rt, now);
        rt.frame(dt);
        watch.afterFrame();
        if (rt.quitRequested()) break;
        double after = now + dt;
        bool scriptDone = !script || script->finished();
        if (watch.journeyEndedAt() && scriptDone && after >= *watch.journeyEndedAt() + kAfterJourneySeconds - 1e-9 &&
            after >= lastAction + kAfterJourneySeconds - 1e-9)
            break;
    }
    if (watch.outcome() == StateWatch::Outcome::Completed) return kExitCompleted;
    if (watch.outcome() == StateWatch::Outcome::Failed) return kExitFailed;
    if (rt.quitRequested()) return kExitCompleted;
    return kExitTimeUp;
}

}  // namespace ml
