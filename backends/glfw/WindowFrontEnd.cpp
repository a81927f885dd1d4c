#include "backends/glfw/WindowFrontEnd.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "backends/native/NativeDevice.h"
#include "platform/NamedOutputFile.h"
#include "platform/Runtime.h"
#include "platform/ui/UiSystem.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ml {

namespace {

int glfwUsers = 0;

WindowFrontEnd* self(GLFWwindow* w) { return static_cast<WindowFrontEnd*>(glfwGetWindowUserPointer(w)); }

}  // namespace

WindowFrontEnd::WindowFrontEnd(Runtime& runtime, std::string fontPath)
    : runtime_(runtime), renderer_(std::make_unique<gl::GlRenderer>(std::move(fontPath))) {}

WindowFrontEnd::~WindowFrontEnd() {
    if (runtime_.render) runtime_.render = nullptr;
    if (window_) {
        glfwMakeContextCurrent(window_);
        renderer_.reset();  // GL objects go while the context is current
        glfwDestroyWindow(window_);
        if (--glfwUsers == 0) glfwTerminate();
    }
}

bool WindowFrontEnd::open(int width, int height, const std::string& title) {
    if (glfwUsers == 0 && !glfwInit()) {
        error_ = "no window system: GLFW could not start (is DISPLAY set? under a headless machine run through xvfb-run)";
        return false;
    }
    ++glfwUsers;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
#ifdef GLFW_SCALE_TO_MONITOR
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window_) {
        const char* why = nullptr;
#if GLFW_VERSION_MAJOR > 3 || (GLFW_VERSION_MAJOR == 3 && GLFW_VERSION_MINOR >= 3)
        glfwGetError(&why);
#endif
        error_ = std::string("could not open an OpenGL ES 3.0 window: ") + (why ? why : "unknown reason") +
                 " (install libgles-dev, libegl-dev and libgl1-mesa-dri)";
        if (--glfwUsers == 0) glfwTerminate();
        return false;
    }
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(vsync ? 1 : 0);
    glfwSetKeyCallback(window_, onKey);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetCursorPosCallback(window_, onCursor);
    glfwSetWindowFocusCallback(window_, onFocus);
    glfwSetWindowIconifyCallback(window_, onIconify);
    // The sizes come with the window system's own events: asking for them each frame is a
    // round trip to the X server.
    glfwSetFramebufferSizeCallback(window_, onFramebufferSize);
    glfwSetWindowSizeCallback(window_, onWindowSize);
    if (!renderer_->init()) {
        error_ = renderer_->error();
        return false;
    }
    glfwGetFramebufferSize(window_, &fbW_, &fbH_);
    glfwGetWindowSize(window_, &winW_, &winH_);
    runtime_.render = [this] {
        if (drawing) renderer_->draw(runtime_, fbW_, fbH_);
    };
    lastTime_ = glfwGetTime();
    return true;
}

Vec2 WindowFrontEnd::toCanvas(double x, double y) const {
    Vec2 c = runtime_.ui().canvasSize;
    if (winW_ <= 0 || winH_ <= 0) return {};
    return {static_cast<float>(x / winW_ * c.x), static_cast<float>(y / winH_ * c.y)};
}

bool WindowFrontEnd::frame() {
    if (!window_) return false;
    glfwMakeContextCurrent(window_);
    glfwPollEvents();
    pollPad();
    if (glfwWindowShouldClose(window_)) {
        runtime_.applicationQuit();
        return false;
    }
    // The UI canvas follows the window's shape (UiSystem::canvasFor).
    if (fbH_ > 0) runtime_.ui().canvasSize = UiSystem::canvasFor(static_cast<float>(fbW_), static_cast<float>(fbH_));
    double now = glfwGetTime();
    double dt = fixedDt > 0 ? fixedDt : std::clamp(now - lastTime_, 0.0, 0.1);
    lastTime_ = now;
    double frameStart = glfwGetTime();
    runtime_.frame(dt);
    if (auto photo = runtime_.photos().take()) takePhoto(*photo);
    double swapStart = glfwGetTime();
    if (drawing) glfwSwapBuffers(window_);
    runtimeSeconds_ = swapStart - frameStart;
    presentSeconds_ = glfwGetTime() - swapStart;
    if (runtime_.quitRequested()) return false;
    return true;
}

bool WindowFrontEnd::screenshot(const std::string& path) {
    const std::string png = screenshotPng();
    std::string error;
    NamedOutputFile::Options replace;
    replace.force = true;
    return !png.empty() && NamedOutputFile::write(path, png, replace, error);
}

std::string WindowFrontEnd::screenshotPng() {
    if (!window_ || fbW_ <= 0 || fbH_ <= 0) return {};
    glfwMakeContextCurrent(window_);
    // Lay out the UI afresh: the last frame's list may name widgets destroyed since.
    std::vector<Scene*> scenes;
    if (runtime_.activeScene()) scenes.push_back(runtime_.activeScene());
    scenes.push_back(&runtime_.persistentScene());
    runtime_.ui().layout(scenes);
    renderer_->draw(runtime_, fbW_, fbH_);
    glFinish();
    std::vector<unsigned char> px(static_cast<std::size_t>(fbW_) * fbH_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fbW_, fbH_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (auto i = 3u; i < px.size(); i += 4) px[i] = 255;
    stbi_flip_vertically_on_write(1);
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, fbW_, fbH_, 4, px.data(), fbW_ * 4)) return {};
    return png;
}

// The frame just played, drawn again without the UI for the picture, then once more with it
// for the screen.
void WindowFrontEnd::takePhoto(const PhotoDesk::Request& request) {
    UiSystem& ui = runtime_.ui();
    ui.hideAll = true;
    auto overlay = std::move(renderer_->overlay);  // no toast in the picture either
    renderer_->overlay = nullptr;
    std::string png = screenshotPng();
    renderer_->overlay = std::move(overlay);
    ui.hideAll = false;
    ui.invalidate();
    if (window_ && drawing) renderer_->draw(runtime_, fbW_, fbH_);
    runtime_.photos().developed(png, request);
}

void WindowFrontEnd::showOverlaysOf(const NativeDevice& device) {
    renderer_->overlay = [&device] {
        gl::DeviceOverlay o;
        o.toast = device.currentToast();
        o.notice = device.currentNotice();
        if (const auto& d = device.progressDialog()) {
            o.progress = true;
            o.progressTitle = d->title;
            o.progressMessage = d->message;
        }
        return o;
    };
}

void WindowFrontEnd::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (on) {
        glfwGetWindowPos(window_, &savedX_, &savedY_);
        glfwGetWindowSize(window_, &savedW_, &savedH_);
        GLFWmonitor* mon = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = mon ? glfwGetVideoMode(mon) : nullptr;
        if (!mode) return;
        glfwSetWindowMonitor(window_, mon, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, savedX_, savedY_, savedW_, savedH_, 0);
    }
    fullscreen_ = on;
    glfwSwapInterval(vsync ? 1 : 0);
}

void WindowFrontEnd::updatePause() {
    bool paused = (pauseWhenUnfocused && !focused_) || iconified_;
    if (paused == pausedReported_) return;
    pausedReported_ = paused;
    runtime_.applicationPause(paused);
}

void WindowFrontEnd::onKey(GLFWwindow* w, int key, int, int action, int) {
    WindowFrontEnd* f = self(w);
    if (!f || action == GLFW_REPEAT) return;
    bool down = action == GLFW_PRESS;
    Key k;
    switch (key) {
    case GLFW_KEY_ESCAPE: k = Key::Back; break;
    case GLFW_KEY_UP: k = Key::Up; break;
    case GLFW_KEY_DOWN: k = Key::Down; break;
    case GLFW_KEY_LEFT: k = Key::Left; break;
    case GLFW_KEY_RIGHT: k = Key::Right; break;
    case GLFW_KEY_H: k = Key::Horn; break;
    case GLFW_KEY_L: k = Key::Light; break;
    case GLFW_KEY_C: k = Key::Camera; break;
    case GLFW_KEY_P: k = Key::Pause; break;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
    case GLFW_KEY_SPACE: k = Key::Enter; break;
    case GLFW_KEY_F11:
        k = Key::Fullscreen;
        if (down) f->setFullscreen(!f->fullscreen_);
        break;
    default: return;
    }
    f->runtime_.input().queueKey(k, down);
}

#ifdef __EMSCRIPTEN__
// The browser's Gamepad API (the web GLFW has no gamepad calls): the first pad in the
// "standard" layout drives.
void WindowFrontEnd::pollPad() {
    PadState pad;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int n = emscripten_get_num_gamepads();
        for (int j = 0; j < n && !pad.connected; ++j) {
            EmscriptenGamepadEvent g;
            if (emscripten_get_gamepad_status(j, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
            if (std::string(g.mapping) != "standard" || g.numButtons < 16 || g.numAxes < 2) continue;
            pad.connected = true;
            const std::pair<PadButton, int> map[] = {
                {PadButton::A, 0},         {PadButton::B, 1},          {PadButton::X, 2},
                {PadButton::Y, 3},         {PadButton::LeftBumper, 4}, {PadButton::RightBumper, 5},
                {PadButton::Back, 8},      {PadButton::Start, 9},      {PadButton::DpadUp, 12},
                {PadButton::DpadDown, 13}, {PadButton::DpadLeft, 14},  {PadButton::DpadRight, 15},
            };
            for (auto [b, i] : map) pad[b] = g.digitalButton[i] != 0;
            pad.stickX = static_cast<float>(g.axis[0]);
            pad.stickY = static_cast<float>(g.axis[1]);
            pad.leftTrigger = static_cast<float>(g.analogButton[6]);
            pad.rightTrigger = static_cast<float>(g.analogButton[7]);
        }
    }
#else
// The first joystick that GLFW knows as a gamepad (its own mapping database) drives.
void WindowFrontEnd::pollPad() {
    PadState pad;
    for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_LAST && !pad.connected; ++j) {
        GLFWgamepadstate st;
        if (!glfwJoystickIsGamepad(j) || !glfwGetGamepadState(j, &st)) continue;
        pad.connected = true;
        const std::pair<PadButton, int> map[] = {
            {PadButton::A, GLFW_GAMEPAD_BUTTON_A},
            {PadButton::B, GLFW_GAMEPAD_BUTTON_B},
            {PadButton::X, GLFW_GAMEPAD_BUTTON_X},
            {PadButton::Y, GLFW_GAMEPAD_BUTTON_Y},
            {PadButton::LeftBumper, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER},
            {PadButton::RightBumper, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER},
            {PadButton::Back, GLFW_GAMEPAD_BUTTON_BACK},
            {PadButton::Start, GLFW_GAMEPAD_BUTTON_START},
            {PadButton::DpadUp, GLFW_GAMEPAD_BUTTON_DPAD_UP},
            {PadButton::DpadDown, GLFW_GAMEPAD_BUTTON_DPAD_DOWN},
            {PadButton::DpadLeft, GLFW_GAMEPAD_BUTTON_DPAD_LEFT},
            {PadButton::DpadRight, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT},
        };
        for (auto [b, g] : map) pad[b] = st.buttons[g] == GLFW_PRESS;
        pad.stickX = st.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
        pad.stickY = st.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
        // Triggers rest at -1 and reach 1.
        pad.leftTrigger = (st.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] + 1) * 0.5f;
        pad.rightTrigger = (st.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] + 1) * 0.5f;
    }
#endif
    if (pad.connected || padConnected_) runtime_.input().queuePad(pad);
    padConnected_ = pad.connected;
}

void WindowFrontEnd::onMouseButton(GLFWwindow* w, int button, int action, int) {
    WindowFrontEnd* f = self(w);
    if (!f || button < 0 || button > 7) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    PointerEvent e;
    e.id = button;  // each mouse button is a pointer of its own
    e.phase = action == GLFW_PRESS ? PointerEvent::Phase::Down : PointerEvent::Phase::Up;
    e.position = f->toCanvas(x, y);
    e.time = glfwGetTime();
    if (action == GLFW_PRESS) f->buttonsDown_ |= 1u << button;
    else f->buttonsDown_ &= ~(1u << button);
    f->runtime_.input().queuePointer(e);
}

void WindowFrontEnd::onCursor(GLFWwindow* w, double x, double y) {
    WindowFrontEnd* f = self(w);
    if (!f || !f->buttonsDown_) return;
    for (int b = 0; b < 8; ++b)
        if (f->buttonsDown_ & (1u << b)) {
            PointerEvent e;
            e.id = b;
            e.phase = PointerEvent::Phase::Move;
            e.position = f->toCanvas(x, y);
            e.time = glfwGetTime();
            f->runtime_.input().queuePointer(e);
        }
}

void WindowFrontEnd::onFocus(GLFWwindow* w, int focused) {
    if (WindowFrontEnd* f = self(w)) {
        f->focused_ = focused == GLFW_TRUE;
        f->updatePause();
    }
}

void WindowFrontEnd::onFramebufferSize(GLFWwindow* w, int width, int height) {
    if (WindowFrontEnd* f = self(w)) f->fbW_ = width, f->fbH_ = height;
}

void WindowFrontEnd::onWindowSize(GLFWwindow* w, int width, int height) {
    if (WindowFrontEnd* f = self(w)) f->winW_ = width, f->winH_ = height;
}

void WindowFrontEnd::onIconify(GLFWwindow* w, int iconified) {
    if (WindowFrontEnd* f = self(w)) {
        f->iconified_ = iconified == GLFW_TRUE;
        f->updatePause();
    }
}

}  // namespace ml
