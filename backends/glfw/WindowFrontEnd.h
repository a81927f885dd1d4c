#pragma once
// The desktop window: GLFW with an OpenGL ES 3.0 context made through EGL. It feeds
// keys and pointers to the runtime, reports focus and close, and draws each frame with
// the GL renderer. frame() is one loop iteration, so the web build can hand it to its
// browser-driven main loop.
#include <functional>
#include <memory>
#include <string>

#include "backends/gl/GlRenderer.h"
#include "platform/Math.h"
#include "platform/PhotoDesk.h"

struct GLFWwindow;

namespace ml {

class Runtime;
class NativeDevice;

class WindowFrontEnd {
public:
    explicit WindowFrontEnd(Runtime& runtime, std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the window and the renderer. False (with error()) when there is no display or GL ES 3.
    bool open(int width, int height, const std::string& title);
    // One iteration: poll events, Runtime::frame(dt), draw, swap. False once the window is closed
    // or the game asked to quit.
    bool frame();
    // Draws the current state again and writes it as a PNG file.
    bool screenshot(const std::string& pngPath);
    // The next frame drawn now, as PNG bytes; empty when there is no window.
    std::string screenshotPng();

    // Fixed frame time for recordings and benchmarks (0: measured real time).
    double fixedDt = 0;
    bool vsync = true;
    // False: frame() plays the game without drawing or presenting it. A screenshot run plays its
    // early frames so: on a fixed frame time they play the same drawn or not, and a software
    // rasteriser spends nearly all of a frame drawing.
    bool drawing = true;
    // False: losing the focus does not pause the game. A screenshot run is a recording on a fixed
    // frame time, and other windows on the same display (parallel tests) must not change it.
    bool pauseWhenUnfocused = true;
    const std::string& error() const { return error_; }
    gl::GlRenderer& renderer() { return *renderer_; }
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    int framebufferWidth() const { return fbW_; }
    int framebufferHeight() const { return fbH_; }
    // Wall times of the last frame, in seconds, for benchmarks: the runtime's frame (game logic and
    // drawing) and the buffer swap (where a software rasteriser finishes the picture).
    double runtimeSeconds() const { return runtimeSeconds_; }
    double presentSeconds() const { return presentSeconds_; }
    // Device overlays (toast, progress dialog) are read through this each frame.
    std::function<gl::DeviceOverlay()>& overlay() { return renderer_->overlay; }
    // Shows the native device's toast and progress dialog over the game.
    void showOverlaysOf(const NativeDevice& device);

private:
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onFocus(GLFWwindow* w, int focused);
    static void onIconify(GLFWwindow* w, int iconified);
    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onWindowSize(GLFWwindow* w, int width, int height);
    void updatePause();
    void pollPad();
    void takePhoto(const PhotoDesk::Request& request);
    Vec2 toCanvas(double x, double y) const;

    Runtime& runtime_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    GLFWwindow* window_ = nullptr;
    std::string error_;
    double lastTime_ = -1;
    double runtimeSeconds_ = 0, presentSeconds_ = 0;
    int fbW_ = 0, fbH_ = 0, winW_ = 0, winH_ = 0;
    bool fullscreen_ = false;
    int savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;
    bool focused_ = true, iconified_ = false, pausedReported_ = false;
    unsigned buttonsDown_ = 0;
    bool padConnected_ = false;
};

}  // namespace ml
