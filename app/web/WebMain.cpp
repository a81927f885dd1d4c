// The browser build of the game: the runtime on the web services (localStorage
// store, browser device, system clock), every game scene, and one frame per
// animation frame of the browser (emscripten_set_main_loop yields to it).
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/web/LevelTools.h"
#include "backends/native/SystemClock.h"
#include "backends/null/HouseAds.h"
#include "backends/web/LocalStorageStore.h"
#include "backends/web/WebDevice.h"
#include "backends/web/WebPage.h"
#include "world/Autopilot.h"
#include "world/meshes/WorldMeshKinds.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"
#include "scenes/WeeklyChallengeCard.h"
#include "journey/GhostRace.h"
#include "journey/RunRecord.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/lang/Translator.h"
#include "platform/ui/UiSystem.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/GraphicsSettings.h"
#include "state/LinkedJourney.h"
#if MAINLINE_WEB_WINDOW
#include "backends/glfw/WindowFrontEnd.h"
#include "backends/openal/OpenAlAudio.h"
#endif

namespace {

constexpr const char* kFirstScene = "HomeScene";
constexpr const char* kFontPath = "/fonts/DejaVuSans.ttf";  // packed into mainline.data by the build
[[maybe_unused]] constexpr double kMaxFrameSeconds = 0.25;  // a page coming back must not jump the game ahead
constexpr double kFastForwardDt = 1.0 / 30.0;               // the screenshot runs' fixed frame time (--fps 30)
// Sounds are synthesised one clip per frame, after the first frame: first the clip
// of a source that asked to play (a music bed starts a frame late), then the short
// sounds ahead of their first use, so that a tap or a horn never waits for its clip.
// The music beds (0.1 to 0.2 s of synthesis each here) wait until they are played.
[[maybe_unused]] constexpr float kWarmClipSeconds = 5.0f;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
}

struct WebGame {
    std::unique_ptr<ml::LocalStorageStore> store;
    ml::SystemClock clock;
    std::unique_ptr<ml::SeededRandom> random;
    std::unique_ptr<ml::WebDevice> device;
    std::unique_ptr<ml::HouseAds> ads;
    std::unique_ptr<ml::Runtime> runtime;
    std::unique_ptr<ml::Autopilot> autopilot;  // ?autopilot: it drives the journeys, as --autopilot does
#if MAINLINE_WEB_WINDOW
    std::unique_ptr<ml::OpenAlAudio> audio;
    std::unique_ptr<ml::WindowFrontEnd> window;
#endif
    GLFWwindow* glfw = nullptr;
    int width = 0, height = 0;  // drawing buffer in device pixels
    long framesRun = 0;
    double lastMs = 0;
    ml::GraphicsSettings graphics;  // the quality level each frame, and the game's own pick
    double lastPlayedMs = 0;        // when the last frame was played (the frame cap skips the rest)
    double lastDrawnMs = 0;         // and drawn
    bool quitting = false;
};

WebGame* gGame = nullptr;

// 1 once another tab took over playing (index.html's tab lock): this one stops.
EM_JS(int, ml_tab_lost, (), { return (window.mainlineTab && window.mainlineTab.lost) ? 1 : 0; });

// Sets the canvas's drawing buffer and tells the GLFW port, which reads its window and
// framebuffer size from its own record. (Its glfwSetWindowSize asks for full screen, and
// leaves the size as it was, when the size asked for is the screen's.)
// clang-format off
EM_JS(void, ml_set_drawing_buffer, (int w, int h), {
    var c = Module.canvas;
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    c.widthNative = w;
    c.heightNative = h;
    if (typeof GLFW !== "undefined" && GLFW.active) {
        GLFW.active.width = w;
        GLFW.active.height = h;
        GLFW.onWindowSizeChanged();
        GLFW.onFramebufferSizeChanged();
    }
});
// clang-format on

// What the notch or the rounded corners keep at one edge (0 left, 1 top, 2 right, 3 bottom), CSS px.
EM_JS(double, ml_safe_inset, (int edge), {
    return window.mainlineSafeArea ? window.mainlineSafeArea()[edge] : 0;
});

// The drawing buffer: the canvas's CSS size times the pixel ratio, which the quality level
// caps (more pixels cost fill rate). False while the canvas has no size.
bool drawingBufferSize(const WebGame& g, double& cssW, double& cssH, int& w, int& h) {
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    if (cssW < 1 || cssH < 1) return false;
    double ratio =
        std::min(emscripten_get_device_pixel_ratio(), static_cast<double>(g.runtime->quality().maxPixelRatio()));
    w = static_cast<int>(std::lround(cssW * ratio));
    h = static_cast<int>(std::lround(cssH * ratio));
    return true;
}

// The drawing buffer follows the canvas; the UI canvas follows its shape (UiSystem::canvasFor).
void fitCanvas(WebGame& g) {
    double cssW = 0, cssH = 0;
    int w = 0, h = 0;
    if (!drawingBufferSize(g, cssW, cssH, w, h)) return;
    if (w != g.width || h != g.height) {
        g.width = w;
        g.height = h;
        ml_set_drawing_buffer(w, h);
    }
    ml::UiSystem& ui = g.runtime->ui();
    ui.canvasSize = ml::UiSystem::canvasFor(static_cast<float>(cssW), static_cast<float>(cssH));
    // Keys and texts keep clear of a notch at the sides and the top. The bottom's inset is the
    // home bar, a gesture strip rather than a cut-out: the bottom row already stands clear of it.
    const float units = ui.canvasSize.y / static_cast<float>(cssH);
    ui.safeInsets = {static_cast<float>(ml_safe_inset(0)) * units, static_cast<float>(ml_safe_inset(1)) * units,
                     static_cast<float>(ml_safe_inset(2)) * units, 0};
}

// One frame of the game; false once it ended (the window closed or the game quit).
bool playFrame(WebGame& g, double fixedDt, bool draw) {
    if (g.autopilot) g.autopilot->beforeFrame();
    bool running = true;
#if MAINLINE_WEB_WINDOW
    g.window->fixedDt = fixedDt;
    g.window->drawing = draw;
    running = g.window->frame();  // input, Runtime::frame (drawing in its render step)
    g.window->drawing = true;
#else
    double now = emscripten_get_now();
    double dt = g.lastMs > 0 ? std::clamp((now - g.lastMs) / 1000.0, 0.0, kMaxFrameSeconds) : 1.0 / 60.0;
    g.lastMs = now;
    (void)draw;  // clearing the screen costs nothing
    g.runtime->frame(fixedDt > 0 ? fixedDt : dt);
#endif
    ml::WebPage::afterFrame();
    return running && !g.quitting && !g.runtime->quitRequested();
}

void frame() {
    WebGame& g = *gGame;
    if (ml_tab_lost()) {
        // The other tab plays on the saved progress now; nothing more runs or is written here.
        emscripten_cancel_main_loop();
        return;
    }
    // The test hook's fast forward: several frames of a fixed time, the last one drawn.
    int frames = ml::WebPage::fastForwardFrames();
    // The frame cap: at 30 every other animation frame of a 60 Hz screen is let go by (a
    // little early counts: the browser's frames wobble around their 16.7 ms).
    const double now = emscripten_get_now();
    const double capMs = 1000.0 / ml::GraphicsSettings::frameCap();
    if (frames <= 0 && g.lastPlayedMs > 0 && now - g.lastPlayedMs < capMs - 4.0) return;
    // The browser tests may ask for fewer pictures than frames (WebPage::testDrawIntervalMs);
    // the quality level then judges the time between the pictures, as a player would see them.
    const double drawMs = ml::WebPage::testDrawIntervalMs();
    const bool draw = drawMs <= 0 || g.lastDrawnMs <= 0 || now - g.lastDrawnMs >= drawMs - 4.0;
    const double since = drawMs > 0 ? g.lastDrawnMs : g.lastPlayedMs;
    double judged = 0;  // 0: nothing to judge, the level still follows the player's choice
    if (since > 0 && frames <= 0 && draw) judged = (now - since) / 1000.0;
    g.graphics.frame(*g.runtime, judged);
    g.lastPlayedMs = now;
    if (draw) g.lastDrawnMs = now;
#if MAINLINE_WEB_WINDOW
    // Not before the first frame is on screen (it shows when this callback returns): making
    // the browser's audio context takes 40 to 150 ms, which the first frame need not wait for
    // (no sound plays before the player's first touch anyway).
    if (g.framesRun == 1) {
        g.audio = ml::OpenAlAudio::open();  // null without Web Audio: sounds are state only
        if (g.audio) {
            g.audio->deferSynthesis(true);
            g.runtime->audio().setBackend(g.audio.get());
        }
    }
    if (g.audio && g.framesRun > 0) g.audio->prepareNext(kWarmClipSeconds);
#endif
    ++g.framesRun;
    fitCanvas(g);
    bool running = true;
    if (frames > 0) {
        for (int i = 0; i < frames && running; ++i) running = playFrame(g, kFastForwardDt, draw && i == frames - 1);
    } else {
        running = playFrame(g, 0, draw);
    }
    if (!running) {
        ml::WebPage::runQuitSteps();
        emscripten_cancel_main_loop();
        ml::WebPage::showEnded("Thanks for playing. You can close this tab.");
    }
}

// Without the GL renderer: the sky colour, so that the page shows the loop is alive.
[[maybe_unused]] void clearOnly() {
    WebGame& g = *gGame;
    glViewport(0, 0, g.width, g.height);
    glClearColor(0.45f, 0.68f, 0.86f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A language's messages come from site/lang/ the first time it is chosen, so that an English
// visit never downloads them.
void messagesFetched(const char* path) {
    const std::string p = path;
    const std::size_t slash = p.find_last_of('/');
    const std::string code = p.substr(slash + 1, p.size() - slash - 1 - 3);  // "/po/hi.po" -> "hi"
    ml::Translator::current().setCatalog(code, ml::PoCatalog::load(p));
}
void messagesFailed(const char* path) {
    say(std::string("messages ") + path + " could not be fetched; English shows");
}

std::string gAnswer;  // the last answer to the page, alive until the next call
std::vector<std::uint8_t> gPlan;

// A journey from a link: `text` a level file (empty: the journey the run names), `runText`
// a recorded run in base64 to race (empty: none). Both are checked first; with `start` the
// journey then starts. The answer is "" or the one line the page shows; nothing is stored
// before both have passed.
std::string fromLink(const std::string& text, const std::string& runText, bool start) {
    ml::Runtime& rt = *gGame->runtime;
    nlohmann::json facts;
    std::optional<ml::LevelDef> level;
    if (!text.empty()) {
        level = ml::web::checkLevelText(text, facts, false);
        if (!level) {
            auto& errors = facts["errors"];
            std::string first = errors.empty() ? std::string("it does not load") : errors[0].get<std::string>();
            if (first.rfind("journey: ", 0) == 0) first.erase(0, 9);  // the file's name, which a link has not
            return "This journey cannot be played: " + first;
        }
    }
    std::optional<ml::RunRecord> run;
    if (!runText.empty()) {
        std::string error;
        run = ml::RunRecord::fromText(runText, error);
        if (!run) return "This run cannot be raced: it " + error;
        const std::string key = level ? facts["key"].get<std::string>() : std::string();
        if (run->journeyKey != key || (!level && run->level >= 12))
            return "This run was driven on another journey, so its ghost cannot race here.";
        // A run of the map's journeys opens no journey the player has not unlocked.
        if (!level && run->level > ml::GameManager::getLevelUnlocked())
            return "This run is on journey " + std::to_string(run->level + 1) +
                   ", which you have not unlocked yet: drive the journeys before it first.";
    }
    if (!level && !run) return "The link holds no journey.";
    if (!start) return {};
    ml::SettingsStore& store = rt.store();
    if (ml::needsFirstRunSeeding(store)) ml::seedFirstRun(store);
    ml::GhostRace::pending = run;
    ml::GameManager::startJourney();
    rt.time().timeScale = 1;
    if (level) {
        ml::LinkedJourney::key = facts["key"].get<std::string>();
        rt.scenes().add(ml::LinkedJourney::kScene, [def = *level](ml::Scene& sc) { ml::buildLevelScene(def, sc); });
        rt.scenes().load(ml::LinkedJourney::kScene);
    } else {
        ml::LinkedJourney::key.clear();
        ml::GameManager::levelNo = run->level;
        rt.scenes().load("Loading");
    }
    return {};
}

}  // namespace

extern "C" {

// The loader's verdict on a level file's text, as JSON (app/web/LevelTools.h).
EMSCRIPTEN_KEEPALIVE const char* ml_level_check(const char* text) {
    nlohmann::json out;
    ml::web::checkLevelText(text ? text : "", out, false);
    gAnswer = out.dump();
    return gAnswer.c_str();
}

// The plan `width` pixels wide (width, height, then RGBA), or null.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ml_level_plan(const char* text, int width) {
    return ml::web::planLevelText(text ? text : "", width, gPlan) ? gPlan.data() : nullptr;
}

// "" when the link's journey and run can be played together, else why not.
EMSCRIPTEN_KEEPALIVE const char* ml_check_link(const char* text, const char* runText) {
    gAnswer = fromLink(text ? text : "", runText ? runText : "", false);
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ml_play_link(const char* text, const char* runText) {
    gAnswer = fromLink(text ? text : "", runText ? runText : "", true);
    return gAnswer.c_str();
}

}  // extern "C"

int main() {
    gGame = new WebGame();  // lives as long as the page: the main loop never returns here
    WebGame& g = *gGame;
    g.store = std::make_unique<ml::LocalStorageStore>("mainline:", say);
    ml::Translator::current().setFetcher([](const std::string& code, const std::string& path) {
        mkdir("/po", 0755);
        emscripten_async_wget(("lang/" + code + ".po").c_str(), path.c_str(), messagesFetched, messagesFailed);
    });
    g.random = std::make_unique<ml::SeededRandom>(static_cast<std::uint32_t>(emscripten_get_now() * 1000.0));
    g.device = std::make_unique<ml::WebDevice>(
        ml::WebDevice::Identity{MAINLINE_PACKAGE_ID, MAINLINE_PRODUCT_NAME, MAINLINE_COMPANY_NAME});
    g.device->log = say;
    // Storage that is blocked or full is told to the player once, in the game, not only to the console.
    g.store->setProblemListener([](const ml::SaveProblem& p) { gGame->device->showNotice(p.message); });

    g.ads = std::make_unique<ml::HouseAds>();

    // The sound backend comes after the first frame (frame()).
    ml::Services services{g.store.get(), &g.clock, g.device.get(), g.random.get(), nullptr, g.ads.get()};
    g.runtime = std::make_unique<ml::Runtime>(services);
    ml::Runtime& rt = *g.runtime;
    rt.log().listener = [events = rt.log().listener](const std::string& line) {
        say(line);
        if (events) events(line);
    };

#if MAINLINE_WEB_WINDOW
    ml::registerWorldMeshKinds();
    g.window = std::make_unique<ml::WindowFrontEnd>(rt, kFontPath);
    // Made at the size it is drawn at: a drawing buffer resized before the first frame
    // would be made twice (tens of ms on a slow phone's GPU).
    ml::GraphicsSettings::applyChoice(rt);
    double cssW = 0, cssH = 0;
    int startW = 1280, startH = 720;
    drawingBufferSize(g, cssW, cssH, startW, startH);
    if (!g.window->open(startW, startH, MAINLINE_PRODUCT_NAME)) {
        say("mainline: this browser cannot draw the game (WebGL 2 is unavailable or switched off): " +
            g.window->error());
        return 1;
    }
    g.glfw = glfwGetCurrentContext();
#else
    if (!glfwInit()) {
        say("mainline: the browser gave no window system (GLFW could not start)");
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    g.glfw = glfwCreateWindow(1280, 720, MAINLINE_PRODUCT_NAME, nullptr, nullptr);
    if (!g.glfw) {
        say("mainline: this browser cannot draw the game (WebGL 2 is unavailable or switched off)");
        return 1;
    }
    glfwMakeContextCurrent(g.glfw);
    rt.render = clearOnly;
#endif
    // The quit steps run after the frame that asked for them, so that nothing of that
    // frame (a per-frame step clearing an "away" marker) undoes what they store.
    g.device->onQuit = [] { gGame->quitting = true; };
    ml::WebPage::attach(rt);
#if MAINLINE_WEB_WINDOW
    ml::WebPage::onGraphicsContext([](bool lost) {
        ml::gl::GlRenderer& r = gGame->window->renderer();
        if (lost) {
            r.contextLost();
        } else if (!r.contextRestored()) {
            say("mainline: the graphics could not be made again after the browser restored them: " + r.error());
        }
    });
#endif

#ifdef MAINLINE_LEVELS_DIR
    // The level files are packed into the module's file system, not where the sources are.
    setenv("MAINLINE_LEVELS_DIR", MAINLINE_LEVELS_DIR, 1);
#endif
    // The weekly challenge shares links to this very page.
    ml::WeeklyChallengeCard::linkBase = emscripten_run_script_string("location.origin + location.pathname");
    ml::registerGameScenes(rt.scenes());
    // Back on the menus: a journey from a link and its raced run are over.
    rt.onSceneActivated = [](ml::Scene& s) {
        if (s.name() == "HomeScene") {
            ml::LinkedJourney::key.clear();
            ml::GhostRace::pending.reset();
        }
    };
    ml::GraphicsSettings::applyChoice(rt);
    fitCanvas(g);
    if (!rt.loadSceneNow(kFirstScene)) say(std::string("mainline: no scene named '") + kFirstScene + "' is registered");
    if (ml::WebPage::addressHas("autopilot")) g.autopilot = std::make_unique<ml::Autopilot>(rt);

    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
