#pragma once
// Draws a Runtime's scenes with OpenGL ES 3.0 (and WebGL2): the 3-D world from the
// enabled camera with the highest depth, then every UI canvas, then the device overlays.
// Call draw() with a current GL context, from Runtime::render.
#include <functional>
#include <memory>
#include <string>

namespace ml {
class Runtime;
}

namespace ml::gl {

// What the device shows over the game (toast, native progress dialog).
struct DeviceOverlay {
    std::string toast;   // empty: none
    std::string notice;  // empty: none; lines split at '\n'
    bool progress = false;
    std::string progressTitle, progressMessage;
};

struct RenderStats {
    int drawCalls = 0;
    std::size_t triangles = 0;
    int staticBatches = 0;
    int dynamicObjects = 0;
    // The share of the above spent on the sun's shadow map.
    int shadowDrawCalls = 0;
    std::size_t shadowTriangles = 0;
};

class GlRenderer {
public:
    explicit GlRenderer(std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and bakes the font atlas. False with error() when that fails.
    bool init();
    const std::string& error() const;
    // The GL context was lost (a browser may take a WebGL context back): nothing is drawn
    // until contextRestored() has made every GPU object again in the new context.
    void contextLost();
    bool contextRestored();

    // One frame into the current framebuffer of this size in pixels.
    void draw(Runtime& runtime, int framebufferWidth, int framebufferHeight);
    const RenderStats& stats() const;

    // Asked once per frame; the front end fills it from its device services.
    std::function<DeviceOverlay()> overlay;

private:
    bool createGpuObjects();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ml::gl
