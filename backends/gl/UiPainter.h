#pragma once
// Turns the laid-out widgets into one list of textured, coloured triangles in canvas
// units (reference layout, origin top left). Shapes sample the font atlas's solid block,
// so the whole UI is a single draw. No GL here.
#include <string>
#include <vector>

#include "backends/gl/Font.h"
#include "backends/gl/TextLayout.h"
#include "platform/Math.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ml {
class UiSystem;
class GameObject;
}

namespace ml::gl {

struct DeviceOverlay;

// The paint of train N's engine (1 to 6) in the pictures, the one its 3-D engine wears.
Color enginePicturePaint(int train);

struct UiVertex {
    float x, y, u, v, r, g, b, a;
};

class UiPainter {
public:
    explicit UiPainter(Font* font) : font_(font) {}

    std::vector<UiVertex> vertices;
    void clear() { vertices.clear(); }

    // Every element of the UI system's draw list, back to front. `gameTime` poses the UI clips
    // of Animation components ("ScaleIn_Ani", "ScaleOut_Ani", "reward_rise").
    void paint(UiSystem& ui, double gameTime);
    void paintOverlay(const DeviceOverlay& overlay, Vec2 canvas, double time);

    // Shapes.
    void tri(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc);
    void rect(const Rect& r, Color top, Color bottom);
    void rect(const Rect& r, Color c) { rect(r, c, c); }
    void roundRect(const Rect& r, float radius, Color top, Color bottom);
    void circle(Vec2 c, float radius, Color col, int segments = 28);
    void arc(Vec2 c, float r0, float r1, float a0, float a1, Color col, int segments = 28);
    void line(Vec2 a, Vec2 b, float width, Color col);
    void polygon(const std::vector<Vec2>& convex, Color col);
    // Rich text (<size>, <color>, <b>, <i>) wrapped into the rectangle and centred vertically.
    // `zoom`: the text's own sizes and those of its runs are drawn this much larger.
    void text(const std::string& rich, const Rect& r, float size, Color col, TextAlign align, bool bold,
              float zoom = 1);
    // A vector icon by sprite name; false when the name is not one the painter draws.
    bool icon(const std::string& sprite, const Rect& r, Color tint, double time);
    // A picture for a raw-image texture name (train pictures, level thumbnails).
    void picture(const std::string& texture, const Rect& r, Color tint);

private:
    void paintElement(GameObject& o, RectTransform& rt, double time);
    void paintFocusRing(const Rect& r, double time);
    void glyphQuad(const Glyph& g, float x, float y, float k, Color c, float italic);
    Font* font_;
    Color trainPaint_{0.85f, 0.2f, 0.15f, 1};
};

// What a sprite name draws as. Names are matched by keyword, letter case ignored:
//   signal_stop / signal_red, signal_caution / signal_yellow, signal_go / signal_green,
//   star, star_empty, stars_0..stars_3 (a row of three, that many filled), lock, arrow_left /
//   _right / _up / _down (also next, prev, back, upgrade), train_N (a train picture; N picks the
//   paint), pause, play / resume / video, home, setting(s), sound_on / _off, music_on / _off,
//   close / cross, check / tick, plus / accel, minus, coin / xp, camera, headlight_on / _off,
//   horn, retry, flag_india, flag_pakistan, hand_pointer, circle / knob.
// Any other name draws as a rounded card in the image's colour.
enum class IconKind {
    None,
    SignalStop,
    SignalProceed,
    Star,
    StarEmpty,
    Lock,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Train,
    Pause,
    Play,
    Home,
    Settings,
    SoundOn,
    SoundOff,
    Close,
    Check,
    Plus,
    Minus,
    Coin,
    Camera,
    Light,
    Horn,
    Circle,
    Panel,
    SignalCaution,
    StarsRow,
    FlagIndia,
    FlagPakistan,
    Hand,
    Retry,
    LightOff,
    Share
};
IconKind iconFor(const std::string& sprite);

}  // namespace ml::gl
