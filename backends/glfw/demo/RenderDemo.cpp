// render_demo: the sample scene in a window.
//   render_demo [--camera chase|cab|side|aerial] [--rain] [--explosion] [--pakistan]
//               [--size 1280x720] [--frames N] [--screenshot out.png] [--font file.ttf]
//               [--bench N] [--no-audio] [--at METRES]
// --bench N runs N frames at a fixed 1/60 s without vsync and prints draw calls, triangles,
// CPU time per frame in logic and in render submission, frames per second and peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "backends/gl/GlRenderer.h"
#include "backends/glfw/WindowFrontEnd.h"
#include "backends/glfw/demo/DemoScene.h"
#include "backends/null/HeadlessDevice.h"
#include "backends/openal/OpenAlAudio.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"

using namespace ml;

// Parses the options, builds the runtime on stand-alone services, opens the window and then runs
// either the benchmark or the plain loop with its optional screenshot. Exits with 0 when done, 1
// when the window or picture fails and 2 for a bad command line.
int main(int argc, char** argv) {
    demo::Options opt;
    int width = 1280, height = 720, frames = -1, bench = 0;
    std::string shot, font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    bool audio = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the value after the current option by advancing i, so the loop does not read that
        // value as an option. It ends the program if nothing follows.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "render_demo: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--camera") opt.camera = next();
        else if (a == "--rain") opt.rain = true;
        else if (a == "--explosion") opt.explosion = true;
        else if (a == "--pakistan") opt.pakistan = true;
        else if (a == "--at") opt.startDistance = static_cast<float>(std::atof(next().c_str()));
        else if (a == "--size") {
            std::string v = next();
            // Both numbers must be read: "1280" alone yields one and is refused, as is a zero or
            // negative side.
            if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "render_demo: --size wants WIDTHxHEIGHT, e.g. 1280x720\n");
                return 2;
            }
        } else if (a == "--frames") frames = std::atoi(next().c_str());
        else if (a == "--screenshot") shot = next();
        else if (a == "--font") font = next();
        else if (a == "--bench") bench = std::atoi(next().c_str());
        else if (a == "--no-audio") audio = false;
        else {
            std::fprintf(stderr, "render_demo: unknown option %s (see the comment at the top of RenderDemo.cpp)\n", a.c_str());
            return 2;
        }
    }
    // At the fixed step set below, 90 frames are 1.5 s of play before the picture. Without a
    // screenshot, -1 stays and means to run until closed.
    if (!shot.empty() && frames < 0) frames = 90;

    // These services are declared before the runtime that holds their addresses, so they are
    // destroyed after it. The fixed clock and the seed of 1 give each run the same date and random
    // sequence.
    MemoryStore store;
    FixedClock clock{ticksFromCivil({2026, 12, 21, 9, 30, 0})};
    SeededRandom random{1};
    HeadlessDevice device;
    // Null for a benchmark or with --no-audio; the runtime is then given no audio backend.
    std::unique_ptr<OpenAlAudio> sound = audio && !bench ? OpenAlAudio::open() : nullptr;
    Runtime runtime(Services{&store, &clock, &device, &random, sound.get(), nullptr});
    runtime.audio().setBackend(sound.get());

    // Declared after the runtime, so it is destroyed first; its destructor still uses the runtime.
    WindowFrontEnd window(runtime, font);
    // Has to be set before open(), which applies the swap interval.
    if (bench || !shot.empty()) window.vsync = false;
    if (bench || !shot.empty()) window.fixedDt = 1.0 / 60;
    if (!window.open(width, height, "Mainline render demo")) {
        std::fprintf(stderr, "render_demo: %s\n", window.error().c_str());
        return 1;
    }
    double toastUntil = 4;
    // Shows the toast while the unscaled time is below 4 seconds. The function refers to locals of
    // main, which outlive the window.
    window.overlay() = [&] {
        gl::DeviceOverlay o;
        if (runtime.time().unscaledTime < toastUntil) o.toast = "Welcome aboard! Press H for the horn.";
        return o;
    };
    demo::load(runtime, opt);

    if (bench > 0) {
        // Time the render step apart from the rest of the frame.
        auto draw = runtime.render;
        double renderSec = 0;
        // Wraps the function that open() installed, copied into draw, and adds up its time. It
        // must therefore be put in place after open().
        runtime.render = [&] {
            auto t0 = std::chrono::steady_clock::now();
            draw();
            renderSec += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        for (int i = 0; i < 30; ++i) window.frame();  // warm up: batches built, shaders compiled
        // Drops what the warm-up frames added, so only measured frames count.
        renderSec = 0;
        int maxCalls = 0;
        std::size_t maxTris = 0, sumTris = 0;
        long sumCalls = 0;
        auto t0 = std::chrono::steady_clock::now();
        double frameCpu = 0;
        for (int i = 0; i < bench; ++i) {
            auto f0 = std::chrono::steady_clock::now();
            if (!window.frame()) break;
            // Elapsed time of the whole frame() call: events, logic, drawing and swap.
            frameCpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count();
            const auto& st = window.renderer().stats();
            maxCalls = std::max(maxCalls, st.drawCalls);
            maxTris = std::max(maxTris, st.triangles);
            sumCalls += st.drawCalls;
            sumTris += st.triangles;
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Logic: the frame without the render step; swap and GPU wait are in the frame total.
        auto draw2 = runtime.render;
        // With no render function the same runtime steps another N frames without drawing. The
        // scene carries on from where the measured frames left it, so logic is timed on later
        // moments than drawing.
        runtime.render = nullptr;
        auto l0 = std::chrono::steady_clock::now();
        for (int i = 0; i < bench; ++i) runtime.frame(1.0 / 60);
        double logic = std::chrono::duration<double>(std::chrono::steady_clock::now() - l0).count();
        // Puts the timing wrapper back after the logic-only run.
        runtime.render = draw2;
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("frames            %d at %dx%d\n", bench, width, height);
        std::printf("draw calls        mean %.1f, max %d\n", static_cast<double>(sumCalls) / bench, maxCalls);
        std::printf("triangles         mean %.0f, max %zu\n", static_cast<double>(sumTris) / bench, maxTris);
        std::printf("logic CPU         %.3f ms/frame\n", logic / bench * 1000);
        // Seconds over all frames become milliseconds per frame: 0.6 s over 300 frames prints
        // 2.000.
        std::printf("render submission %.3f ms/frame\n", renderSec / bench * 1000);
        std::printf("whole frame       %.3f ms/frame (with swap and GPU)\n", frameCpu / bench * 1000);
        std::printf("fps               %.1f\n", bench / wall);
        // Linux gives ru_maxrss in kilobytes, so one division by 1024 yields megabytes.
        std::printf("peak memory       %.1f MB\n", ru.ru_maxrss / 1024.0);
        return 0;
    }

    // A negative count never ends the loop by itself; closing the window or a quit request does.
    for (int n = 0; frames < 0 || n < frames; ++n)
        if (!window.frame()) break;
    // Runs after the loop however it ended, so stopping early still writes the picture.
    if (!shot.empty()) {
        if (!window.screenshot(shot)) {
            std::fprintf(stderr, "render_demo: could not write %s\n", shot.c_str());
            return 1;
        }
        std::printf("wrote %s\n", shot.c_str());
    }
    return 0;
}
