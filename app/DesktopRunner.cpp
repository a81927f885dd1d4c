// The game in a window: GLFW + OpenGL ES 3 + OpenAL on the session of GameSession.
#include <GLES3/gl3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <thread>
#include <vector>

#include "app/AppServices.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Tools.h"
#include "backends/glfw/WindowFrontEnd.h"
#include "backends/native/NativeDevice.h"
#include "backends/openal/OpenAlAudio.h"
#include "platform/NamedOutputFile.h"
#include "platform/lang/Translator.h"
#include "state/GraphicsSettings.h"
#include "world/meshes/WorldMeshKinds.h"

namespace ml {

namespace {

// How long before its picture a screenshot run starts drawing: the renderer's caches and
// batches settle over a few frames, as they have in a run drawn from the start.
constexpr double kScreenshotDrawnSeconds = 1.0;

// Either an X or a Wayland display is enough; a variable that is set but empty counts as absent.
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// What a machine without a screen shows instead: the autopilot driving the first journey.
RunOptions headlessDemo(const RunOptions& options) {
    RunOptions demo = options;
    demo.headless = true;
    // Only a run that names no start becomes the demo. One with a scene, level, level file or
    // replay keeps its choice and merely loses its window.
    if (!demo.scene && !demo.level && !demo.levelFile && !demo.replay) {
        demo.level = 0;
        demo.autopilot = true;
        demo.narrate = true;
        demo.throwawayStore = !demo.profile;  // a demo drive earns the player nothing and costs nothing
        // Bounds the demo at ten minutes unless the user gave a length.
        if (!demo.seconds) demo.seconds = 600;
    }
    return demo;
}

// --bench: the figures of every frame, summed up at the end.
class BenchMeter {
public:
    struct Frame {
        int drawCalls = 0;
        std::size_t triangles = 0;
        double logic = 0, submit = 0, present = 0, poll = 0;  // seconds
    };
    void add(const Frame& f) { frames_.push_back(f); }
    std::size_t size() const { return frames_.size(); }

    void report(std::ostream& out, int asked, int width, int height, double dt, double wallSeconds) const {
        std::size_t n = frames_.size();
        const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        out << "bench: " << n << " frames";
        if (n < static_cast<std::size_t>(asked)) out << " of " << asked << " (the run ended first)";
        out << " at " << width << "x" << height << ", " << std::fixed << std::setprecision(4) << dt
            << " s each, no vsync, on " << (gl ? gl : "unknown GL") << "\n";
        // The statistics below index the last sample and divide by the count, so a run without
        // frames reports its heading only.
        if (n == 0) return;
        out << std::setprecision(1);
        line(out, "draw calls per frame", [](const Frame& f) { return static_cast<double>(f.drawCalls); }, 1, "");
        line(out, "triangles per frame", [](const Frame& f) { return static_cast<double>(f.triangles); }, 1, "");
        line(out, "game logic per frame", [](const Frame& f) { return f.logic; }, 1000, " ms", 3);
        line(out, "render submission per frame", [](const Frame& f) { return f.submit; }, 1000, " ms", 3);
        line(out, "logic + submission per frame", [](const Frame& f) { return f.logic + f.submit; }, 1000, " ms", 3);
        line(out, "buffer swap (rasterising) per frame", [](const Frame& f) { return f.present; }, 1000, " ms", 3);
        line(out, "window events per frame", [](const Frame& f) { return f.poll; }, 1000, " ms", 3);
        // The rate uses the wall time of the whole loop, so it includes work that none of the
        // lines above measure.
        out << std::setprecision(1) << "  frames per second: " << static_cast<double>(n) / wallSeconds << " ("
            << std::setprecision(2) << wallSeconds << " s wall time)\n";
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Linux gives ru_maxrss in kilobytes, hence one division by 1024 for megabytes.
        out << std::setprecision(1) << "  peak memory: " << static_cast<double>(usage.ru_maxrss) / 1024.0
            << " MB (maximum resident set)\n";
    }

private:
    template <class Get>
    void line(std::ostream& out, const char* what, Get get, double scale, const char* unit, int digits = 1) const {
        std::vector<double> v;
        v.reserve(frames_.size());
        double sum = 0;
        for (const Frame& f : frames_) {
            v.push_back(get(f) * scale);
            sum += v.back();
        }
        std::sort(v.begin(), v.end());
        // Integer arithmetic picks the sample from the sorted list: 200 frames read v[190], and a
        // single frame reads v[0].
        double p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
        out << std::setprecision(digits) << "  " << what << ": mean " << sum / static_cast<double>(v.size()) << unit
            << ", 95th percentile " << p95 << unit << ", max " << v.back() << unit << "\n";
    }

    std::vector<Frame> frames_;
};

}  // namespace

int runDesktop(const RunOptions& o, std::ostream& out, std::ostream& err) {
    NamedOutputFile::Options shotOptions;
    shotOptions.force = o.force;
    shotOptions.guarded = profileFiles(profileDir(o));
    if (o.screenshot) {
        // Refused before the run, not after it.
        if (std::string why = NamedOutputFile::check(*o.screenshot, shotOptions); !why.empty()) {
            err << "mainline: --screenshot " << *o.screenshot << ": " << why << "\n";
            return kExitBadArguments;
        }
    }
    auto writeShot = [&](WindowFrontEnd& window) {
        std::string why;
        const std::string png = window.screenshotPng();
        if (png.empty()) why = "the picture could not be made";
        if (why.empty() && NamedOutputFile::write(*o.screenshot, png, shotOptions, why)) return true;
        err << "mainline: --screenshot " << *o.screenshot << ": " << why << "\n";
        return false;
    };
    if (o.photoDir) {
        // A folder the player named: it must be there already (none is made), a folder, and not
        // one anyone may write to.
        struct stat st {};
        if (lstat(o.photoDir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            err << "mainline: --photo-dir " << *o.photoDir << ": is not a folder that exists\n";
            return kExitBadArguments;
        }
        if (st.st_mode & S_IWOTH) {
            err << "mainline: --photo-dir " << *o.photoDir << ": is writable by everyone; name a folder of your own\n";
            return kExitBadArguments;
        }
    }
    if (!haveDisplay() && !o.screenshot) {
        out << "mainline: no display found; playing the autopilot demo headless instead\n";
        return runHeadless(headlessDemo(o), out, err);
    }
    // The sound device outlives the session: the game's sources leave it as the session closes.
    auto audio = o.screenshot ? nullptr : OpenAlAudio::open();
    GameSession session(o, out, err);
    if (!session.ready()) return kExitBadArguments;
    if (!audio && !o.screenshot) err << "no sound device: playing without sound\n";
    NativeDevice::Options deviceOptions;
    deviceOptions.offline = o.offline;
    if (o.photoDir) deviceOptions.photoFolder = *o.photoDir;
    auto device = std::make_unique<NativeDevice>(deviceOptions);
    NativeDevice* native = device.get();
    native->onPhotoSaved = [&out](const std::string& path) { out << "mainline: photo: " << path << "\n"; };
    if (!session.start(std::move(device), audio.get())) return kExitBadArguments;

    registerWorldMeshKinds();
    WindowFrontEnd window(session.runtime());
    // Scripts, screenshots, benchmarks and replays run on a fixed frame time so that they see
    // what a headless run sees; screenshots and benchmarks draw as fast as they can.
    const bool fixed = o.script || o.screenshot || o.bench || o.replay;
    const double dt = 1.0 / o.fps;
    if (fixed) {
        window.fixedDt = dt;
        window.vsync = !o.screenshot && !o.bench;
        window.pauseWhenUnfocused = !o.screenshot;
    }
    if (!window.open(o.width.value_or(1280), o.height.value_or(720), "Mainline")) {
        err << "mainline: " << window.error() << "; playing headless instead\n";
        return runHeadless(headlessDemo(o), out, err);
    }
    if (o.fullscreen) window.setFullscreen(true);
    window.overlay() = [native] {
        gl::DeviceOverlay overlay;
        const Translator& tr = Translator::current();
        overlay.toast = tr.display(native->currentToast());
        overlay.notice = tr.display(native->currentNotice());
        if (const auto& d = native->progressDialog()) {
            overlay.progress = true;
            overlay.progressTitle = tr.display(d->title);
            overlay.progressMessage = tr.display(d->message);
        }
        return overlay;
    };

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    BenchMeter bench;
    double submitSeconds = 0;
    if (o.bench) {
        auto draw = session.runtime().render;
        session.runtime().render = [draw, &submitSeconds, seconds] {
            auto t0 = Clock::now();
            draw();
            submitSeconds = seconds(t0, Clock::now());
        };
    }

    GraphicsSettings graphics;
    auto lastFrame = Clock::now();
    auto started = Clock::now();
    auto elapsed = [&](std::uint64_t frames) {
        return fixed ? static_cast<double>(frames) * dt : seconds(started, Clock::now());
    };
    for (std::uint64_t frame = 0;; ++frame) {
        if (o.bench && bench.size() >= static_cast<std::size_t>(*o.bench)) break;
        // A screenshot draws only its last second: the frames before it play the same undrawn.
        if (o.screenshot) window.drawing = elapsed(frame + 1) >= *o.screenshotAt - kScreenshotDrawnSeconds;
        session.beforeFrame(elapsed(frame));
        auto frameStart = Clock::now();
        graphics.frame(session.runtime(), seconds(lastFrame, frameStart));
        lastFrame = frameStart;
        submitSeconds = 0;
        bool open = window.frame();
        if (o.bench) {
            // Logic: the runtime's frame but its drawing (updates, routines, triggers, UI layout, audio).
            // Polling the window system: the rest of the iteration but the swap.
            double total = seconds(frameStart, Clock::now());
            double logic = std::max(0.0, window.runtimeSeconds() - submitSeconds);
            const gl::RenderStats& st = window.renderer().stats();
            bench.add({st.drawCalls, st.triangles, logic, submitSeconds, window.presentSeconds(),
                       std::max(0.0, total - window.runtimeSeconds() - window.presentSeconds())});
        }
        if (!open) break;
        // The frame cap: what vsync leaves of the frame's time is slept away (runs on a fixed
        // frame time play as fast as they can).
        if (!fixed) std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                                   std::chrono::duration<double>(1.0 / GraphicsSettings::frameCap())));
        double now = elapsed(frame + 1);
        if (o.screenshot && now >= *o.screenshotAt - 1e-9) return writeShot(window) ? 0 : kExitBadArguments;
        if (!session.afterFrame(now)) break;
    }
    if (o.bench) {
        bench.report(out, *o.bench, window.framebufferWidth(), window.framebufferHeight(), dt,
                     seconds(started, Clock::now()));
        return 0;
    }
    if (o.screenshot) {
        // The run ended before --at: the picture is the last frame, and the run says so.
        err << "mainline: the run ended before --at " << *o.screenshotAt << "; " << *o.screenshot
            << " shows its last frame\n";
        if (!writeShot(window)) return kExitBadArguments;
    }
    return session.exitCode();
}

}  // namespace ml
