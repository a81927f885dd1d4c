#include "app/GameSession.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/ExitSignals.h"
#include "app/JourneyStart.h"
#include "app/LevelText.h"
#include "app/RunFile.h"
#include "backends/null/HeadlessDevice.h"
#include "world/Autopilot.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelContentKey.h"
#include "journey/GhostRace.h"
#include "journey/RunReplay.h"
#include "platform/ui/RichText.h"
#include "state/GameManager.h"
#include "state/GraphicsSettings.h"
#include "state/LinkedJourney.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {
constexpr double kSafetyLimitSeconds = 2 * 3600;  // a run without --seconds ends here at the latest
constexpr double kAfterJourneySeconds = 2;
}  // namespace

GameSession::GameSession(const RunOptions& given, std::ostream& out, std::ostream& err)
    : options_(given), out_(out), err_(err) {
    const RunOptions& o = options_;
    if (o.replay) {
        std::string error;
        auto run = readRunFile(*o.replay, error);
        if (!run) {
            err_ << "mainline: --replay " << *o.replay << ": " << error << "\n";
            ready_ = false;
            return;
        }
        if (!run->journeyKey.empty()) {
            err_ << "mainline: --replay " << *o.replay
                 << ": was driven on a journey from a level file, not one of the game's; race it with "
                    "--level-file FILE --ghost "
                 << *o.replay << "\n";
            ready_ = false;
            return;
        }
        // The journey, country and train of the run, on progress that is thrown away: a
        // replay earns nothing and never touches the player's save.
        options_.level = run->level;
        options_.country = SaveKeys::isIndia(run->trainType) ? "india" : "pakistan";
        options_.train = run->train;
        options_.throwawayStore = true;
        RunReplay::pending = *run;
    }
    if (o.ghost && !takeGhost()) {
        ready_ = false;
        return;
    }
    if (o.script) {
        std::string error;
        script_ = ScriptPlayer::load(*o.script, error);
        if (!script_) {
            err_ << "mainline: --script " << error << "\n";
            ready_ = false;
            return;
        }
        if (!script_->actions().empty()) lastAction_ = script_->actions().back().at;
    }
    std::string error;
    app_ = std::make_unique<AppServices>(o, error);
    if (!error.empty()) {
        err_ << "mainline: " << error << "\n";
        ready_ = false;
    }
    // The first-run tutorial and hints stop the clock until a tap; the run was driven past them.
    if (o.replay && ready_) {
        app_->store().setInt(SaveKeys::kFirstTimeTutorial, 100);
        app_->store().setInt(SaveKeys::kFirstSignal, 100);
        // Played back by the rules it was driven by.
        app_->store().setInt(SaveKeys::kDifficulty, RunReplay::pending->difficulty);
    }
    limit_ = o.seconds ? *o.seconds : kSafetyLimitSeconds;
}

// The run to race, checked against the journey it is raced on: a run of one of the game's
// journeys starts that journey (unless --level names it already); a run of a level file
// rides only on that same file's content.
bool GameSession::takeGhost() {
    const RunOptions& o = options_;
    std::string error;
    auto run = readRunFile(*o.ghost, error);
    if (!run) {
        err_ << "mainline: --ghost " << *o.ghost << ": " << error << "\n";
        return false;
    }
    if (!run->journeyKey.empty()) {
        std::string key;
        if (o.levelFile) {
            auto text = readLevelText(*o.levelFile, error);
            if (text) key = levelContentKey(*text);
        }
        if (key != run->journeyKey) {
            err_ << "mainline: --ghost " << *o.ghost << ": was driven on another journey"
                 << (o.levelFile ? " than " + *o.levelFile : std::string(" (a level file: name it with --level-file)"))
                 << "\n";
            return false;
        }
    } else {
        if (o.levelFile || (o.level && *o.level != run->level)) {
            err_ << "mainline: --ghost " << *o.ghost << ": was driven on journey " << run->level
                 << " of the game, not on " << (o.levelFile ? *o.levelFile : "journey " + std::to_string(*o.level))
                 << "\n";
            return false;
        }
        options_.level = run->level;
    }
    GhostRace::pending = *run;
    return true;
}

GameSession::~GameSession() {
    if (options_.replay) RunReplay::pending.reset();
    GhostRace::pending.reset();
    LinkedJourney::key.clear();
    // However the run ended, the game hears that the app quits (it stamps the time of leaving).
    if (runtime_) runtime_->applicationQuit();
    runtime_.reset();  // before the services it stands on
    if (app_ && ready_ && !app_->store().saveNow()) {
        const auto& problems = app_->store().problems();
        err_ << "mainline: progress of this run could not be saved"
             << (problems.empty() ? std::string() : " (" + problems.back().reason + ")")
             << " and is lost now that the game closes\n";
    }
    // The store closes after this session's members are gone: it tells nobody any more.
    if (app_ && app_->hasStore()) {
        app_->store().setProblemListener({});
        app_->store().setRecoveryListener({});
        app_->setStoreLogSink({});
    }
}

bool GameSession::start(std::unique_ptr<DeviceServices> device, AudioBackend* audio) {
    if (!ready_) return false;
    if (device) app_->setDevice(std::move(device));
    app_->setAudio(audio);
    runtime_ = std::make_unique<Runtime>(app_->services());
    Runtime& rt = *runtime_;
    GameManager::init();
    if (app_->headlessDevice()) app_->headlessDevice()->setEvents(&rt.events());

    watch_ = std::make_unique<StateWatch>(rt);
    rt.events().setSink([this](const std::string& line) {
        if (options_.events) out_ << line << '\n';
        if (options_.narrate) narrate(line);
        watch_->observe(line);
        if (onEvent) onEvent(line);
    });
    // What the store says goes out at once, at opening and whenever a save fails later:
    // its own lines to stderr and the event log, and each cause of failure to the player.
    app_->setStoreLogSink([this](const std::string& line) {
        err_ << line << "\n";
        if (runtime_) runtime_->log().info(line);
    });
    rt.store().setProblemListener([this](const SaveProblem& p) {
        if (runtime_) runtime_->device().showNotice(p.message);
    });
    rt.store().setRecoveryListener([this](const std::string& message) {
        if (runtime_) runtime_->device().showNotice(message);
    });
    rt.onSceneActivated = [this](Scene& s) {
        // Back on the menus or on a map journey: what follows is the map's again.
        if (s.name() != kLevelFileScene && s.name() != "Loading") LinkedJourney::key.clear();
        watch_->sceneActivated(s);
    };

    registerGameScenes(rt.scenes());
    if (options_.levelFile) {
        std::vector<std::string> errors;
        std::string error;
        std::optional<LevelDef> level;
        auto text = readLevelText(*options_.levelFile, error);
        if (text) {
            level = parseLevelText(*text, *options_.levelFile, errors);
        } else {
            errors.push_back(*options_.levelFile + ": " + error);
        }
        // Not a journey of the map: its bests are its own, under its content key.
        if (level) LinkedJourney::key = levelContentKey(*text);
        if (!level) {
            for (auto& e : errors) err_ << e << "\n";
            if (errors.empty()) err_ << "mainline: --level-file " << *options_.levelFile << ": cannot be loaded\n";
            ready_ = false;
            return false;
        }
        rt.scenes().add(kLevelFileScene, [def = *level](Scene& s) { buildLevelScene(def, s); });
    }
    GraphicsSettings::applyChoice(rt);
    std::string startError = startFirstScene(rt, options_);
    if (!startError.empty()) {
        err_ << "mainline: " << startError << "\n";
        ready_ = false;
        return false;
    }
    if (options_.autopilot) autopilot_ = std::make_unique<Autopilot>(rt);
    return true;
}

void GameSession::setScript(ScriptPlayer script) {
    script_ = std::move(script);
    lastAction_ = script_->actions().empty() ? 0 : script_->actions().back().at;
}

void GameSession::stopAutopilot() {
    autopilot_.reset();
}

void GameSession::narrate(const std::string& line) {
    // Only what a spectator would notice: scenes, the message panel and how the journey ends.
    static const char* const kinds[] = {"\"event\":\"scene\"", "\"event\":\"message\"", "\"event\":\"gameOver\"",
                                        "\"event\":\"completed\""};
    bool wanted = false;
    for (const char* k : kinds) wanted = wanted || line.find(k) != std::string::npos;
    if (!wanted) return;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) return;
    double t = runtime_ ? runtime_->time().time : 0;
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d  ", static_cast<int>(t) / 60, static_cast<int>(t) % 60);
    std::string kind = j.value("event", "");
    if (kind == "scene")
        out_ << stamp << "scene " << j.value("name", "") << "\n";
    else if (kind == "message" && !j.value("text", "").empty())
        out_ << stamp << stripRichText(j.value("text", "")) << "\n";
    else if (kind == "gameOver")
        out_ << stamp << "journey failed: " << stripRichText(j.value("text", "")) << "\n";
    else if (kind == "completed")
        out_ << stamp << "journey completed: " << j.value("stars", 0) << " stars, " << j.value("xp", 0)
             << " XP, accuracy " << j.value("accuracy", 0) << "\n";
}

void GameSession::beforeFrame(double now) {
    if (script_) script_->play(*runtime_, now);
    if (autopilot_) autopilot_->beforeFrame();
}

bool GameSession::afterFrame(double now) {
    watch_->afterFrame();
    if (runtime_->quitRequested() || ExitSignals::received() != 0) return false;
    if (now >= limit_ - 1e-9) return false;
    bool scriptDone = !script_ || script_->finished();
    auto ended = watch_->journeyEndedAt();
    // A journey run stops two seconds after the journey ended, once the script has played out.
    // The end is stamped on the game's clock, which a slow window on the real clock lags behind.
    const double gameNow = runtime_->time().unscaledTime;
    if (ended && scriptDone && gameNow >= *ended + kAfterJourneySeconds - 1e-9 &&
        now >= lastAction_ + kAfterJourneySeconds - 1e-9)
        return false;
    return true;
}

int GameSession::exitCode() const {
    if (!ready_) return kExitBadArguments;
    if (ExitSignals::received() != 0) return 128 + ExitSignals::received();  // as the shell counts a signal
    if (watch_->outcome() == StateWatch::Outcome::Completed) return kExitCompleted;
    if (watch_->outcome() == StateWatch::Outcome::Failed) return kExitFailed;
    if (runtime_->quitRequested()) return kExitCompleted;
    return kExitTimeUp;
}

}  // namespace ml
