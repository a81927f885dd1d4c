/*
 * Builds a sample railway scene entirely in code and loads it. load() registers build() under the
 * scene's name and runs it at once; build() creates the objects and gives small behaviours raw
 * pointers to the ones they animate. Those pointers are used without a null check, so they must
 * all be filled before the first update. One list of points serves both as the rail's waypoints
 * and as the train's path, which keeps the cars on the track. DemoTrain moves the cars, while the
 * camera and the HUD only read the result.
 */
#include "SampleLevel.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ml::sample {

namespace {

// The track as a polyline in travel order, which along() measures from the first point: 700 m
// straight along +Z, a quarter circle, then a straight along +X.
std::vector<Vec3> mainLine() {
    std::vector<Vec3> p;
    for (float z = -300; z <= 400; z += 20) p.push_back({0, 0, z});
    // A right-hand curve of 350 m radius.
    const float r = 350;
    // The circle's centre is (350, 0, 400). Starting at i = 1 avoids repeating the straight's last
    // point: i = 0 would give (0, 0, 400) again, a segment of no length and so no direction. The
    // last step, 90 degrees, ends at (350, 0, 750) heading along +X.
    for (int i = 1; i <= 30; ++i) {
        float a = 90.0f * i / 30 * kDeg2Rad;
        p.push_back({r - r * std::cos(a), 0, 400 + r * std::sin(a)});
    }
    // Starts 20 m past the curve's end for the same reason, so the point at x = 350 is not
    // doubled.
    for (float x = r + 20; x <= r + 600; x += 40) p.push_back({x, 0, 400 + r});
    return p;
}

struct PathPoint {
    Vec3 pos, dir;
};

// Point and unit direction at s metres from the line's start, found by walking the segments and
// taking each length off s. On the main line s = 50 loses 20 twice and ends 10 m into the third
// segment, at z = -250. The line must hold at least one point.
PathPoint along(const std::vector<Vec3>& line, float s) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        float len = distance(line[i], line[i + 1]);
        // A negative s also stops at the first segment and runs straight back before the start,
        // which places coaches whose offset exceeds the distance driven. Past the far end the last
        // segment is taken and min() holds the position at its end.
        if (s <= len || i + 2 == line.size()) {
            Vec3 d = normalize(line[i + 1] - line[i]);
            return {line[i] + d * std::min(s, len), d};
        }
        s -= len;
    }
    return {line.back(), {0, 0, 1}};
}

// The texture string can also name an engine's or coach's paint, as "paint_red" does below.
Material mat(Color c, std::string texture = {}) {
    Material m;
    m.color = c;
    m.texture = std::move(texture);
    return m;
}

// Position and yaw are relative to the parent when one is given. With no materials passed, the
// renderer keeps its own defaults. The name can matter as well as the kind: see the speed board in
// build().
GameObject& meshObject(Scene& s, const std::string& name, std::string_view kind, Vec3 pos, float yaw = 0, Vec3 size = {1, 1, 1},
                       std::vector<Material> mats = {}, GameObject* parent = nullptr) {
    GameObject& o = s.create(name, parent);
    o.transform().localPosition = pos;
    o.transform().localRotation = Quat::euler(0, yaw, 0);
    auto& mr = o.addComponent<MeshRenderer>();
    mr.mesh = std::string(kind);
    mr.size = size;
    if (!mats.empty()) mr.setMaterials(std::move(mats));
    return o;
}

// Runs the train's cars along the line.
class DemoTrain final : public Behaviour {
public:
    std::vector<Vec3> line;
    std::vector<GameObject*> cars;
    // Parallel to cars: offsets[i] is how far car i's middle trails the engine's, so the two lists
    // must grow together.
    std::vector<float> offsets;
    float distance = 0, speed = 14;
    void update() override {
        distance += speed * rt().time().deltaTime;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            PathPoint front = along(line, distance - offsets[i] + 5), back = along(line, distance - offsets[i] - 5);
            Vec3 mid = (front.pos + back.pos) * 0.5f;
            cars[i]->transform().setPosition(mid);
            cars[i]->transform().setRotation(Quat::lookRotation(normalize(front.pos - back.pos)));
        }
    }
};

class DemoSky final : public Behaviour {
public:
    MeshRenderer* sky = nullptr;
    void update() override {
        // auto makes a copy of the list, so the changed value takes effect only through
        // setMaterials. The sky must already have a material, which build() gives it before adding
        // this behaviour.
        auto m = sky->materials();
        m[0].floatProperty = 2.0f * static_cast<float>(rt().time().time);
        sky->setMaterials(m);
    }
};

// Blinks a lamp's halo: on 0.5 s, off 0.5 s.
class DemoBlink final : public Behaviour {
public:
    Halo* halo = nullptr;
    // The phase comes from the game's clock and not from a counter: at 3.2 s the remainder is 0.2
    // and the halo is on, at 3.7 s it is off.
    void update() override { halo->enabled = std::fmod(rt().time().time, 1.0) < 0.5; }
};

class DemoCamera final : public Behaviour {
public:
    GameObject* target = nullptr;
    void update() override {
        Transform& t = target->transform();
        // Works from the target's own axes, so the view swings round with the engine on the curve:
        // 34 m back, 5 m to its right and 13 m up.
        Vec3 p = t.position(), f = t.forward(), r = t.right();
        // Behind and above the engine, the line ahead in view.
        Vec3 eye = p - f * 34 + r * 5 + Vec3{0, 13, 0};
        // Move first, then aim: the direction to the look-at point depends on where the camera
        // stands.
        transform().setPosition(eye);
        transform().lookAt(p + f * 40 + Vec3{0, 1.5f, 0});
    }
};

class DemoCircle final : public Behaviour {
public:
    Vec3 centre;
    // rate is in degrees per second, so 6 makes a full circle in a minute.
    float radius = 200, height = 80, rate = 6;
    void update() override {
        float a = static_cast<float>(rt().time().time) * rate * kDeg2Rad;
        transform().setPosition(centre + Vec3{std::cos(a) * radius, height, std::sin(a) * radius});
        // (-sin a, 0, cos a) is the tangent of the circle, so the nose points along the flight: at
        // a = 0 the craft is at +X from the centre and faces +Z. The roll is multiplied on the
        // right to bank about the craft's own axis and not the world's.
        transform().setRotation(Quat::lookRotation({-std::sin(a), 0, std::cos(a)}) * Quat::euler(0, 0, -12));
    }
};

// buildHud() sets the three widgets and build() sets the train. These are the only parts of the
// HUD refreshed each frame; its other texts and icons are fixed.
class DemoHud final : public Behaviour {
public:
    Label* speed = nullptr;
    Image* progress = nullptr;
    Slider* throttle = nullptr;
    DemoTrain* train = nullptr;
    void update() override {
        char buf[128];
        // Metres per second times 3.6 gives km/h, and adding 0.5 before the cast rounds to the
        // nearest whole number: 14 m/s is 50.4, shown as 50.
        std::snprintf(buf, sizeof buf, "<size=44><b>%d</b></size> <color=#ffd84a>km/h</color>", static_cast<int>(train->speed * 3.6f + 0.5f));
        speed->setText(buf);
        // The bar starts again every 1400 m: at 2100 m it is half full.
        progress->fillAmount = std::fmod(train->distance / 1400.0f, 1.0f);
        // Written on every update, so dragging the handle does not last, and the train's speed
        // does not depend on it.
        throttle->setValueWithoutNotify(0.65f);
    }
};

// Anchor and pivot are fractions of the rectangle with y = 0 at the top and 1 at the bottom.
// Offsets grow right and down, so something anchored to the bottom or right edge needs negative
// ones to move inwards.
RectTransform& ui(GameObject& o, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
    auto& rt = o.addComponent<RectTransform>();
    rt.place(anchor, pos, size, pivot);
    return rt;
}

void buildHud(Scene& s, DemoHud& hud) {
    GameObject& canvas = s.create("HUD");
    canvas.addComponent<Canvas>();
    // Top bar.
    GameObject& bar = s.create("TopBar", &canvas);
    auto& brt = bar.addComponent<RectTransform>();
    // The anchors span the parent's width, so a sizeDelta of 0 in x means full width, while 86 is
    // the bar's real height.
    brt.anchorMin = {0, 0};
    brt.anchorMax = {1, 0};
    brt.pivot = {0.5f, 0};
    brt.sizeDelta = {0, 86};
    bar.addComponent<Image>("", Color{0.05f, 0.08f, 0.12f, 0.55f});

    GameObject& stars = s.create("Stars", &bar);
    ui(stars, {0, 0.5f}, {24, 0}, {200, 60}, {0, 0.5f});
    for (int i = 0; i < 3; ++i) {
        GameObject& st = s.create("Star" + std::to_string(i), &stars);
        ui(st, {0, 0.5f}, {i * 64.0f, 0}, {56, 56}, {0, 0.5f});
        st.addComponent<Image>(i < 2 ? "star" : "star_empty");
    }
    GameObject& xp = s.create("XP_TXT", &bar);
    ui(xp, {0, 0.5f}, {230, 0}, {260, 60}, {0, 0.5f});
    auto& xl = xp.addComponent<Label>("<color=#9fe870>XP</color> 12,450", 32);
    xl.align = TextAlign::Left;
    GameObject& dist = s.create("Distance", &bar);
    ui(dist, {0.5f, 0.5f}, {0, -12}, {460, 40}, {0.5f, 0.5f});
    dist.addComponent<Label>("Next station  <b>1,240 m</b>", 28);
    GameObject& prog = s.create("Progress", &bar);
    ui(prog, {0.5f, 0.5f}, {0, 24}, {420, 14}, {0.5f, 0.5f});
    prog.addComponent<Image>("", Color{0.2f, 0.2f, 0.25f, 0.8f});
    GameObject& fillObj = s.create("ProgressFill", &prog);
    fillObj.addComponent<RectTransform>().stretch();
    auto& fillImg = fillObj.addComponent<Image>("", Color{0.3f, 0.85f, 0.4f, 1});
    // Needed for the fillAmount that DemoHud writes to show as a bar growing sideways.
    fillImg.fill = Image::Fill::Horizontal;
    hud.progress = &fillImg;
    GameObject& pause = s.create("Pause_BT", &bar);
    ui(pause, {1, 0.5f}, {-20, 0}, {64, 64}, {1, 0.5f});
    pause.addComponent<Image>("button_round", Color{0.15f, 0.5f, 0.95f, 1});
    pause.addComponent<Button>();
    GameObject& pauseIcon = s.create("PauseIcon", &pause);
    pauseIcon.addComponent<RectTransform>().stretch(14, 14, 14, 14);
    // The icon covers the button's middle, so it is taken out of hit testing to let presses reach
    // the button.
    pauseIcon.addComponent<Image>("icon_pause").raycastTarget = false;
    GameObject& sig = s.create("SignalIcon", &bar);
    ui(sig, {1, 0.5f}, {-100, 0}, {40, 70}, {1, 0.5f});
    sig.addComponent<Image>("signal_stop");

    // Speed readout and the train picture, bottom left.
    GameObject& panel = s.create("SpeedPanel", &canvas);
    ui(panel, {0, 1}, {20, -20}, {300, 150}, {0, 1});
    panel.addComponent<Image>("panel", Color{0.06f, 0.08f, 0.12f, 0.7f});
    GameObject& pic = s.create("Train_Engine", &panel);
    ui(pic, {0, 0}, {14, 14}, {120, 70}, {0, 0});
    pic.addComponent<RawImage>("train_2");
    GameObject& sp = s.create("Speed_TXT", &panel);
    ui(sp, {0, 1}, {14, -12}, {272, 60}, {0, 1});
    auto& spl = sp.addComponent<Label>("", 28);
    spl.align = TextAlign::Left;
    hud.speed = &spl;
    GameObject& limit = s.create("Limit", &panel);
    ui(limit, {1, 0}, {-14, 14}, {150, 70}, {1, 0});
    auto& ll = limit.addComponent<Label>("Limit <color=#ff6b5a><b>60</b></color>\n<size=20>Signal: Stop</size>", 26);
    ll.align = TextAlign::Right;

    // Throttle slider on the right, horn and brake buttons.
    GameObject& thr = s.create("Throttle", &canvas);
    ui(thr, {1, 1}, {-40, -40}, {70, 300}, {1, 1});
    thr.addComponent<Image>("slider_track", Color{0.95f, 0.6f, 0.15f, 1});
    auto& sl = thr.addComponent<Slider>();
    sl.direction = Slider::Direction::BottomToTop;
    hud.throttle = &sl;
    // Makes one button of the right-hand column. Steps of 90 between 72-high buttons leave gaps of
    // 18, and the x of -140 clears the throttle, which reaches 110 from the edge.
    auto button = [&](const std::string& name, const std::string& caption, Vec2 pos, Color c, bool enabled, const std::string& icon) {
        GameObject& b = s.create(name, &canvas);
        ui(b, {1, 1}, pos, {150, 72}, {1, 1});
        b.addComponent<Image>("button", c);
        b.addComponent<Button>().interactable = enabled;
        if (!icon.empty()) {
            GameObject& ic = s.create(name + "_Icon", &b);
            ui(ic, {0, 0.5f}, {10, 0}, {44, 44}, {0, 0.5f});
            ic.addComponent<Image>(icon).raycastTarget = false;
        }
        GameObject& t = s.create(name + "_Text", &b);
        // With an icon the caption's area is inset by 50, as the icon takes up the space from 10
        // to 54.
        t.addComponent<RectTransform>().stretch(icon.empty() ? 0 : 50, 0, 0, 0);
        t.addComponent<Label>(caption, 26).bold = true;
    };
    button("Horn_BT", "Horn", {-140, -40}, {0.2f, 0.6f, 0.3f, 1}, true, "icon_horn");
    button("Brake_BT", "Brake", {-140, -130}, {0.85f, 0.25f, 0.2f, 1}, true, "");
    button("Camera_BT", "Camera", {-140, -220}, {0.2f, 0.45f, 0.9f, 1}, false, "icon_camera");
    GameObject& lock = s.create("Lock", &canvas);
    ui(lock, {0.5f, 1}, {0, -30}, {56, 56}, {0.5f, 1});
    lock.addComponent<Image>("lock");
    GameObject& arrowL = s.create("TurnLeft", &canvas);
    ui(arrowL, {0.5f, 1}, {-90, -30}, {56, 56}, {0.5f, 1});
    arrowL.addComponent<Image>("arrow_left", Color{0.3f, 1, 0.4f, 1});
    GameObject& arrowR = s.create("TurnRight", &canvas);
    ui(arrowR, {0.5f, 1}, {90, -30}, {56, 56}, {0.5f, 1});
    arrowR.addComponent<Image>("unknown_sprite_name", Color{0.8f, 0.3f, 0.9f, 1});
}

void build(Scene& s, const Options& opt) {
    // Sky and sun.
    GameObject& skyObj = s.create("Sky");
    auto& sky = skyObj.addComponent<MeshRenderer>();
    sky.mesh = std::string(mesh::kSky);
    sky.setMaterials({mat({0.18f, 0.42f, 0.85f, 1})});
    skyObj.addComponent<DemoSky>().sky = &sky;
    GameObject& sun = s.create("Sun");
    sun.transform().localRotation = Quat::euler(45, -30, 0);
    sun.addComponent<Light>().kind = Light::Kind::Directional;

    // Track: the main line and a siding.
    std::vector<Vec3> line = mainLine();
    GameObject& rail = meshObject(s, "MainLine", mesh::kRailLine, {});
    // The waypoints are children of the rail, which stands at the origin, so their local positions
    // equal the world positions the train follows.
    for (std::size_t i = 0; i < line.size(); ++i) s.create("WP" + std::to_string(i), &rail).transform().localPosition = line[i];
    GameObject& siding = meshObject(s, "Siding", mesh::kRailLine, {});
    for (float z = -200; z <= 260; z += 40) s.create("SWP", &siding).transform().localPosition = {-4.6f, 0, z};
    meshObject(s, "BufferStop", mesh::kBufferStop, {-4.6f, 0.5f, 262}, 180);

    // Station.
    meshObject(s, "Platform", mesh::kPlatform, {4.9f, 0, 40}, 0, {5, 1, 140});
    meshObject(s, "Station", mesh::kStation, {13.5f, 1, 40}, 0, {10, 6, 34}, {mat({0.90f, 0.78f, 0.60f, 1}), mat({0.66f, 0.22f, 0.16f, 1})});

    // Signal with three lamps facing the oncoming train.
    GameObject& sig = meshObject(s, "Signal", mesh::kSignalPost, {-2.6f, 0, 190}, 180, {1, 6, 1});
    struct L {
        const char* name;
        float y;
        Color c;
        bool lit;
    };
    for (L l : {L{"Red", 5.6f, {1, 0.12f, 0.08f, 1}, true}, L{"Yellow", 5.05f, {1, 0.75f, 0.1f, 1}, false}, L{"Green", 4.5f, {0.1f, 1, 0.3f, 1}, false}}) {
        GameObject& lamp = meshObject(s, std::string("Lamp_") + l.name, mesh::kLamp, {0, l.y, 0.25f}, 0, {0.42f, 0.42f, 0.42f}, {mat(l.c)}, &sig);
        auto& halo = lamp.addComponent<Halo>();
        halo.color = l.c;
        halo.size = 1.6f;
        halo.enabled = l.lit;
        // Only the lit lamp blinks; on the others the behaviour would switch the halo on, as it
        // overwrites enabled.
        if (l.lit) lamp.addComponent<DemoBlink>().halo = &halo;
    }
    // No material text is given, so the board shows the object's name: renaming the object changes
    // the number.
    meshObject(s, "60", mesh::kSpeedBoard, {-2.8f, 0, 150}, 180, {1.2f, 3, 1});
    meshObject(s, "Crossing", mesh::kLevelCrossing, {0, 0, -60}, 90, {6, 1, 24});
    meshObject(s, "Tunnel", mesh::kTunnel, {0, 0, 340}, 0, {10, 8, 60});

    // Scenery.
    unsigned seed = 7;
    // A small generator with a fixed seed, giving the same sequence on every run; an extra call
    // shifts every value after it. Unsigned overflow wraps by design. The top 24 bits fit a float
    // exactly, so the result is at least 0 and below 1. The first is about 0.239, which puts the
    // first tree at x = -183.
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < opt.trees; ++i) {
        float x = (rnd() - 0.5f) * 700, z = -300 + rnd() * 900;
        // Keeps trees off the straight track and siding, and out of the station area, whose
        // platform spans z -30 to 110. A skipped tree is not drawn again, so opt.trees is an upper
        // limit.
        if (std::fabs(x) < 25 || (x > 0 && x < 40 && z > -40 && z < 120)) continue;
        float h = 6 + rnd() * 8;
        meshObject(s, "Tree", mesh::kTree, {x, 0, z}, rnd() * 360, {h * 0.45f, h, h * 0.45f}, {mat({0.16f + rnd() * 0.1f, 0.42f + rnd() * 0.15f, 0.16f, 1})});
    }
    for (int i = 0; i < 10; ++i) {
        // Ten hills at 36 degree steps ring the point (0, 100), each 550 to 800 m out.
        float a = i * 36.0f * kDeg2Rad;
        float d = 550 + rnd() * 250;
        meshObject(s, "Hill", mesh::kHill, {std::cos(a) * d, 0, 100 + std::sin(a) * d}, rnd() * 360, {220 + rnd() * 160, 50 + rnd() * 60, 220 + rnd() * 160});
    }
    meshObject(s, "Lake", mesh::kWater, {-160, 0.05f, 120}, 0, {140, 1, 100});
    meshObject(s, "Boat", mesh::kBoat, {-150, 0.1f, 110}, 40, {3, 3, 9});
    GameObject& plane = meshObject(s, "Aircraft", mesh::kAircraft, {0, 90, 0}, 0, {12, 3, 10});
    plane.addComponent<DemoCircle>().centre = {0, 0, 150};

    // The train: engine and four coaches.
    auto& train = s.create("Train").addComponent<DemoTrain>();
    train.line = line;
    train.distance = opt.startDistance;
    train.speed = opt.speed;
    GameObject& engine = meshObject(s, "Engine_New", mesh::kEngineIndia, {}, 0, {3, 4.2f, 17},
                                    {mat({0.2f, 0.2f, 0.22f, 1}), mat({1, 1, 1, 1}, "paint_red")});
    train.cars.push_back(&engine);
    train.offsets.push_back(0);
    for (int i = 0; i < 4; ++i) {
        GameObject& c = meshObject(s, "Coach", mesh::kCoach, {}, 0, {3, 4.1f, 22}, {mat({0.35f, 0.36f, 0.38f, 1}), mat({1, 1, 1, 1}, "paint_blue")});
        train.cars.push_back(&c);
        // Coach middles trail the engine's by 20, 42.6, 65.2 and 87.8 m. At 22 m long they stand
        // 0.6 m apart, and the first is 0.5 m behind the 17 m engine.
        train.offsets.push_back(20.0f + i * 22.6f);
    }
    GameObject& headLight = s.create("HeadLight", &engine);
    // Just ahead of the nose, which is 8.5 m from the engine's middle; as a child the light turns
    // with the engine.
    headLight.transform().localPosition = {0, 2.2f, 8.6f};
    auto& spot = headLight.addComponent<Light>();
    spot.kind = Light::Kind::Spot;
    spot.range = 80;
    spot.intensity = 0.8f;

    // Camera.
    GameObject& camObj = s.create("Main Camera");
    auto& cam = camObj.addComponent<Camera>();
    cam.fieldOfView = 55;
    cam.farClip = 2500;
    cam.depth = 1;
    cam.background = {0.72f, 0.84f, 0.95f, 1};
    auto& follow = camObj.addComponent<DemoCamera>();
    // The engine and not the "Train" object, which stays where it was created while DemoTrain
    // moves the cars.
    follow.target = &engine;
    // A second, lower-depth camera that must not win.
    s.create("Unused Camera").addComponent<Camera>().depth = 0;

    auto& hud = s.create("HUD_Updater").addComponent<DemoHud>();
    hud.train = &train;
    buildHud(s, hud);
}

}  // namespace

void load(Runtime& runtime, const Options& options) {
    // The options are captured by value because the scene list keeps the builder, and a reference
    // could outlive the caller's object. The scene must be registered before it can be loaded by
    // name.
    runtime.scenes().add(kSceneName, [options](Scene& s) { build(s, options); });
    runtime.loadSceneNow(kSceneName);
}

}  // namespace ml::sample
