// The game in a window: GLFW + OpenGL ES 3 + OpenAL on the session of GameSession.
#include <chrono>
#include <cstdlib>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Tools.h"
#include "backends/glfw/WindowFrontEnd.h"
#include "backends/native/NativeDevice.h"
#include "backends/openal/OpenAlAudio.h"

namespace ml {

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// What a machine without a screen shows instead: the autopilot driving the first journey.
RunOptions headlessDemo(const RunOptions& options) {
    RunOptions demo = options;
    demo.headless = true;
    if (!demo.scene && !demo.level && !demo.levelFile) {
        demo.level = 0;
        demo.autopilot = true;
        demo.narrate = true;
        if (!demo.seconds) demo.seconds = 600;
    }
    return demo;
}

}  // namespace

int runDesktop(const RunOptions& o, std::ostream& out, std::ostream& err) {
    if (!haveDisplay() && !o.screenshot) {
        out << "mainline: no display found; playing the autopilot demo headless instead\n";
        return runHeadless(headlessDemo(o), out, err);
    }
    GameSession session(o, out, err);
    if (!session.ready()) return kExitBadArguments;
    auto audio = o.screenshot ? nullptr : OpenAlAudio::open();
    NativeDevice::Options deviceOptions;
    deviceOptions.offline = o.offline;
    auto device = std::make_unique<NativeDevice>(deviceOptions);
    NativeDevice* native = device.get();
    if (!session.start(std::move(device), audio.get())) return kExitBadArguments;

    WindowFrontEnd window(session.runtime());
    // Scripts and screenshots run on a fixed frame time so that they see what a headless run sees.
    const bool fixed = o.script || o.screenshot;
    const double dt = 1.0 / o.fps;
    if (fixed) {
        window.fixedDt = dt;
        window.vsync = !o.screenshot;
    }
    if (!window.open(o.width.value_or(1280), o.height.value_or(720), "Mainline")) {
        err << "mainline: " << window.error() << "; playing headless instead\n";
        return runHeadless(headlessDemo(o), out, err);
    }
    if (o.fullscreen) window.setFullscreen(true);
    window.overlay() = [native] {
        gl::DeviceOverlay overlay;
        overlay.toast = native->currentToast();
        if (const auto& d = native->progressDialog()) {
            overlay.progress = true;
            overlay.progressTitle = d->title;
            overlay.progressMessage = d->message;
        }
        return overlay;
    };

    auto started = std::chrono::steady_clock::now();
    auto elapsed = [&](std::uint64_t frames) {
        return fixed ? static_cast<double>(frames) * dt
                     : std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    for (std::uint64_t frame = 0;; ++frame) {
        session.beforeFrame(elapsed(frame));
        if (!window.frame()) break;
        double now = elapsed(frame + 1);
        if (o.screenshot && now >= *o.screenshotAt - 1e-9) {
            if (!window.screenshot(*o.screenshot)) {
                err << "mainline: --screenshot: cannot write " << *o.screenshot << "\n";
                return 1;
            }
            return 0;
        }
        if (!session.afterFrame(now)) break;
    }
    return session.exitCode();
}

}  // namespace ml
