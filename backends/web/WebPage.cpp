#include "backends/web/WebPage.h"

#include <emscripten.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"

namespace {

ml::Runtime* gRuntime = nullptr;
long gFrames = 0;
int gFastForward = 0;              // Module.mainline.fastForward(n): n frames per animation frame
bool gBackFromGesture = false;     // the back key is down because of the gesture
std::vector<std::string> gEvents;  // event-log lines not yet taken by the test hook
constexpr std::size_t kMaxEvents = 20000;

// The EM_JS bodies are JavaScript: no C++ formatting.
// clang-format off
EM_JS(void, ml_page_install, (), {
    if (Module.mainlinePage) return;
    var page = Module.mainlinePage = {hidden: document.visibilityState === "hidden", slots: {}, leaving: false};
    var canvas = Module.canvas || document.getElementById("canvas");

    // The GLFW port turns touches into mouse buttons; ours are real pointers, so it
    // must not see them (one finger would otherwise press twice).
    if (typeof GLFW !== "undefined" && GLFW.onMouseButtonDown) {
        canvas.removeEventListener("touchmove", GLFW.onMousemove, true);
        canvas.removeEventListener("touchstart", GLFW.onMouseButtonDown, true);
        canvas.removeEventListener("touchcancel", GLFW.onMouseButtonUp, true);
        canvas.removeEventListener("touchend", GLFW.onMouseButtonUp, true);
    }

    // Touches: one stable slot per finger, 0..n, so that ids stay small.
    function slotOf(t, create) {
        var s = page.slots[t.identifier];
        if (s === undefined && create) {
            var used = {};
            for (var k in page.slots) used[page.slots[k]] = true;
            s = 0;
            while (used[s]) s++;
            page.slots[t.identifier] = s;
        }
        return s;
    }
    function onTouch(phase) {
        return function(e) {
            e.preventDefault();  // no mouse emulation, scrolling or zooming
            var r = canvas.getBoundingClientRect();
            for (var i = 0; i < e.changedTouches.length; i++) {
                var t = e.changedTouches[i];
                var s = slotOf(t, phase === 0);
                if (s === undefined) continue;
                if (phase >= 2) delete page.slots[t.identifier];
                _mainline_pointer(100 + s, phase, t.clientX - r.left, t.clientY - r.top, r.width, r.height, e.timeStamp / 1000);
            }
        };
    }
    var opts = {passive: false};
    canvas.addEventListener("touchstart", onTouch(0), opts);
    canvas.addEventListener("touchmove", onTouch(1), opts);
    canvas.addEventListener("touchend", onTouch(2), opts);
    canvas.addEventListener("touchcancel", onTouch(3), opts);

    // Hidden and shown: report only real changes. A hidden page is also silent: its
    // Web Audio contexts are suspended until it shows again.
    function audioContexts(fn) {
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (var k in AL.contexts) {
            var c = AL.contexts[k];
            if (c && c.audioCtx) fn(c.audioCtx);
        }
    }
    document.addEventListener("visibilitychange", function() {
        var hidden = document.visibilityState === "hidden";
        if (hidden === page.hidden) return;
        page.hidden = hidden;
        audioContexts(function(a) {
            if (hidden && a.state === "running") { a.suspend().catch(function() {}); page.silenced = true; }
            if (!hidden && page.silenced && a.state === "suspended") a.resume().catch(function() {});
        });
        if (!hidden) page.silenced = false;
        _mainline_visibility(hidden ? 1 : 0);
    });
    // A lost WebGL context: the default would keep it lost for good.
    canvas.addEventListener("webglcontextlost", function(e) { e.preventDefault(); _mainline_graphics(1); }, false);
    canvas.addEventListener("webglcontextrestored", function() { _mainline_graphics(0); }, false);

    // A phone held upright shows the "turn your phone" screen (index.html) over the game,
    // which pauses as if hidden.
    var upright = window.matchMedia("(orientation: portrait) and (pointer: coarse)");
    var onTurn = function() { _mainline_upright(upright.matches ? 1 : 0); };
    if (upright.addEventListener) upright.addEventListener("change", onTurn); else upright.addListener(onTurn);
    window.addEventListener("pagehide", function(e) {
        if (!page.hidden) { page.hidden = true; _mainline_visibility(1); }
        _mainline_pagehide(e.persisted ? 1 : 0);
    });

    // The device back gesture: keep one entry of our own on top of the history;
    // going back from it is the back key, and the entry is put back. Chromium
    // skips entries pushed without a user gesture, so the first one waits for a touch.
    function arm() {
        if (page.leaving || (history.state && history.state.mainlineGame)) return;
        history.pushState({mainlineGame: true}, "");
    }
    ["touchend", "mouseup", "keyup"].forEach(function(type) {
        window.addEventListener(type, arm, {capture: true});
    });
    window.addEventListener("popstate", function() {
        if (page.leaving) return;
        _mainline_back();
        arm();
    });

    // Browsers start audio only from a user gesture: wake every OpenAL context on
    // the first touches, clicks and keys (touchend and pointerup carry the gesture).
    function resumeAudio() {
        if (page.hidden) return;
        audioContexts(function(a) { if (a.state === "suspended") a.resume().catch(function() {}); });
    }
    ["touchend", "pointerup", "click", "keydown"].forEach(function(type) {
        window.addEventListener(type, resumeAudio, {capture: true});
    });

    function withString(text, fn) {
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        try { return fn(p); } finally { _free(p); }
    }
    Module.mainline = {
        firstFrameMs: null,
        state: function() { return JSON.parse(UTF8ToString(_mainline_state_json())); },
        setting: function(key) {
            return withString(key, function(p) { return JSON.parse(UTF8ToString(_mainline_setting_json(p))); });
        },
        watchEvents: function() { _mainline_watch_events(1); },
        events: function() { return JSON.parse(UTF8ToString(_mainline_take_events())); },
        fastForward: function(n) { _mainline_fast_forward(n | 0); },
        rect: function(name) {
            // Reference units to CSS pixels of the page.
            var q = withString(name, function(p) { return JSON.parse(UTF8ToString(_mainline_widget_rect(p))); });
            if (!q) return null;
            var b = canvas.getBoundingClientRect(), sx = b.width / q.cw, sy = b.height / q.ch;
            return {x: b.left + q.x * sx, y: b.top + q.y * sy, w: q.w * sx, h: q.h * sy};
        }
    };
});

EM_JS(double, ml_page_test_draw_interval_ms, (), {
    var t = window.mainlineTest;
    return t && t.drawsPerSecond > 0 ? 1000 / t.drawsPerSecond : 0;
});

EM_JS(int, ml_page_upright_now, (), {
    return window.matchMedia("(orientation: portrait) and (pointer: coarse)").matches ? 1 : 0;
});

EM_JS(int, ml_page_address_has, (const char* flag), {
    return new URLSearchParams(location.search).has(UTF8ToString(flag)) ? 1 : 0;
});

EM_JS(void, ml_page_first_frame, (), {
    Module.mainline.firstFrameMs = performance.now();
    try { window.dispatchEvent(new Event("mainline-first-frame")); } catch (e) {}
});

EM_JS(void, ml_page_ended, (const char* text), {
    var page = Module.mainlinePage;
    if (page) page.leaving = true;
    try { window.close(); } catch (e) {}
    var el = document.getElementById("mainline-ended");
    if (!el) {
        el = document.createElement("div");
        el.id = "mainline-ended";
        el.style.cssText = "position:fixed;inset:0;z-index:30;display:flex;flex-direction:column;align-items:center;" +
            "justify-content:center;gap:24px;background:#101418;color:#fff;font:20px system-ui,sans-serif;";
        var msg = document.createElement("div");
        msg.textContent = UTF8ToString(text);
        var again = document.createElement("button");
        again.textContent = "Play again";
        again.style.cssText = "font:20px system-ui,sans-serif;padding:14px 28px;border-radius:12px;border:0;min-height:48px;";
        again.addEventListener("click", function() { location.reload(); });
        el.appendChild(msg);
        el.appendChild(again);
        document.body.appendChild(el);
    }
});

// clang-format on

// The game is away while the page is hidden or the phone is held upright; only changes
// are reported, so that coming back from one while the other holds changes nothing.
bool gHidden = false, gUpright = false, gContextLost = false, gAwayReported = false;
std::function<void(bool)> gGraphicsHandler;

void reportAway() {
    bool away = gHidden || gUpright || gContextLost;
    if (!gRuntime || away == gAwayReported) return;
    gAwayReported = away;
    gRuntime->applicationPause(away);
}

const ml::RectTransform* findWidget(const std::string& name) {
    if (!gRuntime) return nullptr;
    const ml::RectTransform* found = nullptr;
    // Topmost wins: the draw list runs back to front.
    for (const ml::RectTransform* r : gRuntime->ui().drawList())
        if (r->gameObject().name() == name) found = r;
    return found;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void mainline_pointer(int id, int phase, float x, float y, float width, float height,
                                           double seconds) {
    if (!gRuntime || width <= 0 || height <= 0 || phase < 0 || phase > 3) return;
    ml::Vec2 canvas = gRuntime->ui().canvasSize;
    if (phase != 1 && gRuntime->events().enabled())
        gRuntime->events().emit("page", {{"pointer", id},
                                         {"phase", phase == 0   ? "down"
                                                   : phase == 2 ? "up"
                                                                : "cancel"}});
    ml::PointerEvent e;
    e.id = id;
    e.phase = static_cast<ml::PointerEvent::Phase>(phase);
    e.position = {x * canvas.x / width, y * canvas.y / height};
    e.time = seconds;
    gRuntime->input().queuePointer(e);
}

EMSCRIPTEN_KEEPALIVE void mainline_back() {
    if (!gRuntime) return;
    gRuntime->events().emit("page", {{"back", true}});
    gRuntime->input().queueKey(ml::Key::Back, true);
    gBackFromGesture = true;
}

EMSCRIPTEN_KEEPALIVE void mainline_visibility(int hidden) {
    if (!gRuntime) return;
    gRuntime->events().emit("page", {{"visible", hidden == 0}});
    gHidden = hidden != 0;
    reportAway();
}

EMSCRIPTEN_KEEPALIVE void mainline_graphics(int lost) {
    if (!gRuntime || gContextLost == (lost != 0)) return;
    gRuntime->events().emit("page", {{"graphics", lost ? "lost" : "restored"}});
    gContextLost = lost != 0;
    if (gGraphicsHandler) gGraphicsHandler(gContextLost);
    reportAway();
}

EMSCRIPTEN_KEEPALIVE void mainline_upright(int upright) {
    if (!gRuntime || gUpright == (upright != 0)) return;
    gRuntime->events().emit("page", {{"upright", upright != 0}});
    gUpright = upright != 0;
    reportAway();
}

EMSCRIPTEN_KEEPALIVE void mainline_pagehide(int persisted) {
    if (!gRuntime) return;
    gRuntime->events().emit("page", {{"closed", persisted == 0}});
    if (!persisted) ml::WebPage::runQuitSteps();
}

EMSCRIPTEN_KEEPALIVE const char* mainline_setting_json(const char* key) {
    static std::string out;
    const ml::StoredValue* v = gRuntime && key ? gRuntime->store().find(key) : nullptr;
    if (!v) return "null";
    nlohmann::json j = {{"type", v->typeName()}};
    if (v->type == ml::StoredValue::Type::Int)
        j["value"] = v->i;
    else if (v->type == ml::StoredValue::Type::Float)
        j["value"] = v->f;
    else
        j["value"] = v->s;
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE void mainline_watch_events(int on) {
    ml::WebPage::watchEvents(on != 0);
}

EMSCRIPTEN_KEEPALIVE void mainline_fast_forward(int frames) {
    // A bound keeps one animation frame from playing minutes of the game at once.
    gFastForward = std::clamp(frames, 0, 120);
}

EMSCRIPTEN_KEEPALIVE const char* mainline_take_events() {
    static std::string out;
    out = "[";
    for (std::size_t i = 0; i < gEvents.size(); ++i) {
        if (i) out += ",";
        out += gEvents[i];
    }
    out += "]";
    gEvents.clear();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* mainline_state_json() {
    static std::string out;
    out = ml::WebPage::stateJson();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* mainline_widget_rect(const char* name) {
    static std::string out;
    out = ml::WebPage::widgetRectJson(name ? name : "");
    return out.c_str();
}

}  // extern "C"

namespace ml {

void WebPage::attach(Runtime& runtime) {
    gRuntime = &runtime;
    gFrames = 0;
    ml_page_install();
    // A page that opens upright (or hidden) starts away, but nothing is paused yet.
    gUpright = ml_page_upright_now() != 0;
    gHidden = false;
    gAwayReported = false;
    if (addressHas("events")) watchEvents(true);
}

void WebPage::onGraphicsContext(std::function<void(bool lost)> handler) {
    gGraphicsHandler = std::move(handler);
}

void WebPage::detach() {
    gRuntime = nullptr;
}

bool WebPage::addressHas(const char* flag) {
    return ml_page_address_has(flag) != 0;
}

void WebPage::watchEvents(bool on) {
    if (!gRuntime) return;
    if (!on) {
        gRuntime->events().setSink({});
        gEvents.clear();
        return;
    }
    gRuntime->events().setSink([](const std::string& line) {
        if (gEvents.size() >= kMaxEvents) gEvents.erase(gEvents.begin(), gEvents.begin() + kMaxEvents / 2);
        std::string l = line;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        gEvents.push_back(std::move(l));
    });
}

int WebPage::fastForwardFrames() {
    return gFastForward;
}

double WebPage::testDrawIntervalMs() {
    return ml_page_test_draw_interval_ms();
}

void WebPage::afterFrame() {
    if (!gRuntime) return;
    ++gFrames;
    if (gFrames == 1) ml_page_first_frame();
    // The gesture is a press: held in the frame after it arrived, released in the next.
    if (gBackFromGesture && gRuntime->input().getKey(Key::Back)) {
        gRuntime->input().queueKey(Key::Back, false);
        gBackFromGesture = false;
    }
}

bool gQuitStepsRun = false;

void WebPage::runQuitSteps() {
    if (!gRuntime || gQuitStepsRun) return;
    gQuitStepsRun = true;
    gRuntime->applicationQuit();
}

void WebPage::showEnded(const std::string& text) {
    ml_page_ended(text.c_str());
}

std::string WebPage::stateJson() {
    nlohmann::json j;
    if (!gRuntime) return "null";
    Scene* s = gRuntime->activeScene();
    j["scene"] = s ? nlohmann::json(s->name()) : nlohmann::json(nullptr);
    j["frame"] = gFrames;
    j["timeScale"] = gRuntime->time().timeScale;
    j["labels"] = nlohmann::json::array();
    j["widgets"] = nlohmann::json::array();
    // What a finger can press, and each label's smallest drawn size (canvas units, as `rect`).
    j["keys"] = nlohmann::json::array();
    j["canvas"] = {{"w", gRuntime->ui().canvasSize.x}, {"h", gRuntime->ui().canvasSize.y}};
    for (const RectTransform* r : gRuntime->ui().drawList()) {
        const GameObject& o = r->gameObject();
        j["widgets"].push_back(o.name());
        const Button* b = o.getComponent<Button>();
        const Slider* slider = o.getComponent<Slider>();
        if ((b && b->enabled) || (slider && slider->enabled && slider->interactable)) j["keys"].push_back(o.name());
        if (const Label* l = o.getComponent<Label>()) {
            float size = l->fontSize;
            for (const TextRun& run : parseRichText(l->shownText()))
                if (run.size > 0) size = std::min(size, run.size);
            j["labels"].push_back({{"name", o.name()}, {"text", l->text()}, {"shown", l->shownText()},
                                   {"size", size * r->zoom()}});
        }
        if (const Slider* sl = o.getComponent<Slider>()) j["sliders"][o.name()] = sl->value();
    }
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WebPage::widgetRectJson(const std::string& name) {
    const RectTransform* r = findWidget(name);
    Vec2 canvas = gRuntime ? gRuntime->ui().canvasSize : Vec2{};
    if (!r || canvas.x <= 0 || canvas.y <= 0) return "null";
    const Rect& q = r->rect();
    nlohmann::json j = {{"x", q.x}, {"y", q.y}, {"w", q.w}, {"h", q.h}, {"cw", canvas.x}, {"ch", canvas.y}};
    return j.dump();
}

}  // namespace ml
