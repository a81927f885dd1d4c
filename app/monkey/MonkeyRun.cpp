/*
 * Plays one monkey run in a forked child, so that a crash or a hang ends the child and not the
 * caller. The child plays frame by frame, checks the rules after each frame and reports through a
 * pipe: "A" lines for the hand's actions, "S" for what was seen, "F" for a broken rule. The parent
 * reads to the end of the pipe, then joins those lines with the child's exit status into a
 * RunOutcome. When the planned time is up, the run goes on until the home menu is reached or the
 * way there is given up.
 */
#include "app/monkey/MonkeyRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/GameSession.h"
#include "app/monkey/Invariants.h"
#include "app/monkey/MonkeyHand.h"
#include "app/monkey/WayHome.h"
#include "backends/sqlite/SqliteStore.h"

namespace ml {

namespace {

// The child's exit status for a broken rule. It must differ from 0 and kExitBadArguments, as run()
// tells the outcomes apart by this number.
constexpr int kExitBroken = 10;
// Game time allowed on top of the plan: a plan of 120 s gives up on the way home at 180 s at the
// latest.
constexpr double kWayHomeSeconds = 60;

// Writes straight to the descriptor with no buffer of its own, so lines sent before a crash still
// reach the parent. The loop finishes partial writes; an error drops the rest of the line.
void writeLine(int fd, const std::string& line) {
    std::string s = line + "\n";
    const char* p = s.data();
    std::size_t left = s.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// With 100 lines in the file and 40 asked for, it starts at index 60; a shorter file comes back
// whole, one that cannot be opened as an empty string.
std::string tail(const std::string& path, std::size_t lines) {
    std::ifstream in(path);
    std::vector<std::string> all;
    for (std::string l; std::getline(in, l);) all.push_back(l);
    std::string out;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += all[i] + "\n";
    return out;
}

struct NullBuffer : std::streambuf {
    // Returning the character reports success; returning EOF would put the stream into a failed
    // state.
    int overflow(int c) override { return c; }
};

}  // namespace

// Runs inside the child; its result becomes the exit status that run() reads.
int MonkeyRun::playHere(const Setup& s, int out) {
    const RunPlan& plan = s.plan;
    if (s.writeProfile) {
        // The enclosing block closes this store before the session is built on the same folder.
        SqliteStore store((std::filesystem::path(s.profileDir) / "progress.db").string(), [](const std::string&) {});
        for (auto& [key, v] : plan.profile) {
            if (v.type == StoredValue::Type::Int) store.setInt(key, v.i);
            if (v.type == StoredValue::Type::Float) store.setFloat(key, v.f);
            if (v.type == StoredValue::Type::String) store.setString(key, v.s);
        }
    }
    RunOptions options = plan.options(s.profileDir);
    NullBuffer nothing;
    std::ostream quiet(&nothing);
    GameSession session(options, quiet, std::cerr);
    std::string joined;
    // With a hand the script starts empty and grows as the hand acts; without one, the plan's
    // actions are loaded whole.
    if (!s.handSeed)
        for (auto& a : plan.actions) joined += a + "\n";
    std::string error;
    auto script = ScriptPlayer::parse(joined, "script", error);
    if (!script) {
        std::cerr << error << "\n";
        return kExitBadArguments;
    }
    session.setScript(std::move(*script));
    std::unique_ptr<Invariants> rules;
    session.onEvent = [&](const std::string& line) {
        // The rules do not exist until the session has started, so events written during the start
        // are reported but not checked.
        if (rules) rules->onEvent(line);
        if (line.find("\"event\":\"gameOver\"") != std::string::npos) writeLine(out, "S gameOver");
        if (line.find("\"event\":\"completed\"") != std::string::npos) writeLine(out, "S completed");
    };
    if (!session.ready() || !session.start()) return kExitBadArguments;
    Runtime& rt = session.runtime();
    rules = std::make_unique<Invariants>(rt, plan.profile);
    // The first scene may already be active before the hook below is set, so it is handed over
    // here.
    if (rt.activeScene()) rules->sceneActivated(*rt.activeScene());
    auto sceneHook = rt.onSceneActivated;
    rt.onSceneActivated = [&, sceneHook](Scene& scene) {
        if (sceneHook) sceneHook(scene);
        rules->sceneActivated(scene);
        writeLine(out, "S scene " + scene.name());
    };
    // The rules go before the session: what the session says as it closes must not reach them.
    struct Unhook {
        // Declared after the rules and the session, so its destructor runs before theirs on every
        // return below.
        GameSession& session;
        Runtime& rt;
        std::function<void(Scene&)> sceneHook;
        ~Unhook() {
            session.onEvent = nullptr;
            rt.onSceneActivated = sceneHook;
        }
    } unhook{session, rt, sceneHook};

    std::optional<MonkeyHand> hand;
    if (s.handSeed) hand.emplace(*s.handSeed, plan.seconds, plan.autopilot);
    std::optional<WayHome> wayHome;
    const double dt = 1.0 / options.fps;
    auto broken = [&](const BrokenRule& b, double at) {
        writeLine(out, "F " + RunPlan::time(at) + " " + b.rule + " " + b.detail);
        return kExitBroken;
    };
    for (std::uint64_t frame = 0;; ++frame) {
        // Multiplied out instead of summed, so rounding errors do not pile up over a long run.
        const double now = static_cast<double>(frame) * dt;
        ScriptPlayer& player = *session.script();
        // At 60 frames per second this is true at 0, 0.05, 0.10 s and so on.
        if (frame % MonkeyHand::kGridFrames == 0) {
            std::vector<std::string> lines;
            if (hand && !wayHome) lines = hand->act(rt, now);
            if (wayHome)
                if (std::string step = wayHome->next(rt, now); !step.empty())
                    lines.push_back(RunPlan::time(now) + " " + step);
            for (auto& line : lines) {
                auto one = ScriptPlayer::parse(line, "monkey", error);
                if (!one || one->actions().empty()) continue;
                player.add(one->actions()[0]);
                // Sent before the frame is played, so an action that crashes the game is still in
                // the report. Steps of the way home are left out; a replay works them out anew.
                if (!wayHome) writeLine(out, "A " + line);
            }
        }
        const std::size_t before = player.played();
        const std::size_t pointers = rt.input().queuedPointers();
        session.beforeFrame(now);
        // The actions from before up to played() are those this frame has just played. Any but a
        // back key clears the panel counts, so that its effects are not blamed on the back key.
        for (std::size_t i = before; i < player.played(); ++i) {
            const ScriptAction& a = player.actions()[i];
            const bool back = a.name == "escape" || a.name == "pad_b" || a.name == "pad_back";
            if (a.verb != "key" || !back) rules->otherInput();
        }
        // The autopilot's fingers are input too (a tap closing what the back key opened).
        if (rt.input().queuedPointers() > pointers) rules->otherInput();
        rt.frame(dt);
        session.afterFrame(now + dt);
        // An ignored rule does not end the run.
        if (auto b = rules->afterFrame(now + dt);
            b && std::find(s.ignore.begin(), s.ignore.end(), b->rule) == s.ignore.end())
            return broken(*b, now + dt);
        if (rt.quitRequested()) {
            writeLine(out, "S run ended: app quit");
            break;
        }
        // The small margin absorbs rounding: 30 s at 60 frames per second ends after frame 1799,
        // even if the sum falls a hair short.
        if (!wayHome && now + dt >= plan.seconds - 1e-9) {
            // The time is up: from here, only the way home. Was the app left in the background?
            bool paused = false;
            // The last app action due by now decides: a pause at 5 s and a resume at 8 s give
            // false. A replay holds later actions too, hence the time check.
            for (auto& a : player.actions())
                if (a.verb == "app" && a.at <= now + dt + 1e-9) paused = a.name == "pause";
            wayHome.emplace(paused);
            // The way home is a player's alone: the autopilot would close what it opens.
            session.stopAutopilot();
            writeLine(out, "S run ended: time up");
        }
        if (wayHome) {
            // Also checked in the frame where time runs out, so a run already at home needs no
            // step.
            if (rules->atHome()) break;
            if (wayHome->gaveUp(now) || now + dt >= plan.seconds + kWayHomeSeconds) {
                if (std::find(s.ignore.begin(), s.ignore.end(), "home-unreachable") != s.ignore.end()) break;
                // "tap homeBtn, back key x12": repeated steps counted.
                std::string tried;
                const auto& steps = wayHome->steps();
                // n is both the repeat count and the stride: one tap and twelve back keys move i
                // through 0, 1 and 13.
                for (std::size_t i = 0, n = 1; i < steps.size(); i += n) {
                    n = 1;
                    while (i + n < steps.size() && steps[i + n] == steps[i]) ++n;
                    std::string step = steps[i] == "key escape down" ? "back key" : steps[i];
                    tried += (tried.empty() ? "" : ", ") + step + (n > 1 ? " x" + std::to_string(n) : "");
                }
                return broken({"home-unreachable", "the home menu was not reached; the way home tried: " + tried},
                              now + dt);
            }
        }
    }
    return 0;
}

RunOutcome MonkeyRun::run(const Setup& s) {
    RunOutcome r;
    int fds[2];
    if (::pipe(fds) != 0) {
        r.kind = RunOutcome::Kind::Unusable;
        r.detail = "no pipe";
        return r;
    }
    const std::string errPath = s.profileDir + "/stderr.txt";
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) {
            ::dup2(err, 2);
            ::close(err);
        }
        ::alarm(static_cast<unsigned>(s.hangSeconds));
        // The alarm set just before covers the whole play, profile writing and start-up included.
        int code = playHere(s, fds[1]);
        writeLine(fds[1], "E");
        // _exit() skips the exit handlers and static destructors inherited from the parent, so
        // nothing else would flush.
        std::cerr.flush();
        ::_exit(code);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    // Reading ends only when no process holds the write end, which is why the parent closed its
    // own copy. Waiting for the child first could block both sides once the pipe is full.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("A ", 0) == 0) r.actions.push_back(line.substr(2));
        if (line.rfind("S ", 0) == 0) r.seen.push_back(line.substr(2));
        if (line.rfind("F ", 0) == 0) {
            // "F 12.5 pause-time some text" gives the time 12.5, the rule pause-time and the rest
            // as detail, so a rule name must not contain spaces.
            std::istringstream w(line.substr(2));
            w >> r.at >> r.rule;
            std::getline(w >> std::ws, r.detail);
        }
    }
    // A replay sends no "A" lines; its actions are the plan's.
    if (!s.handSeed) r.actions = s.plan.actions;
    r.output = tail(errPath, 40);
    // Must come before the general signal case, which would call a hang a crash.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        r.kind = RunOutcome::Kind::Hung;
        r.rule = "hang";
        r.detail = "no answer for " + std::to_string(static_cast<int>(s.hangSeconds)) + " s of wall-clock time";
    } else if (WIFSIGNALED(status)) {
        r.kind = RunOutcome::Kind::Crashed;
        r.rule = "crash";
        r.detail = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    } else if (WEXITSTATUS(status) == kExitBroken) {
        // The rule, time and detail were already filled in from the "F" line.
        r.kind = RunOutcome::Kind::Broken;
    } else if (WEXITSTATUS(status) == kExitBadArguments) {
        r.kind = RunOutcome::Kind::Unusable;
        r.detail = r.output;
    } else if (WEXITSTATUS(status) != 0) {
        r.kind = RunOutcome::Kind::Crashed;
        r.rule = "crash";
        r.detail = "exit code " + std::to_string(WEXITSTATUS(status)) + " (a sanitizer report?)";
    }
    // A crash sends no "F" line, so the time of the last known action is used.
    if (r.kind == RunOutcome::Kind::Crashed && !r.actions.empty()) r.at = RunPlan::timeOf(r.actions.back());
    return r;
}

}  // namespace ml
