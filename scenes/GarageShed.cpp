#include "scenes/GarageShed.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Landform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollArea.h"
#include "scenery/Texture_Change.h"
#include "scenes/UiLayout.h"
#include "state/ComfortSettings.h"
#include "state/SaveKeys.h"
#include "world/SceneryDressing.h"
#include "world/Shapes.h"
#include "world/meshes/MeshKinds.h"

namespace ml {

namespace {

constexpr float kEngineLength = 16;
// How far along the deck an engine rolls before it is out of sight.
constexpr float kRollOff = 26;

// Where the camera stands and looks for each screen: the garage frames the engine in the card
// in the middle, the home screen shows it lower and smaller, under the PLAY key.
struct Framing {
    Vec3 eye, look;
};
constexpr Framing kGarageView{{-11.5f, 7.0f, -16.0f}, {0, 1.6f, 0.5f}};
constexpr Framing kHomeView{{-14.0f, 6.5f, -20.0f}, {0, 3.9f, 0}};

// A drag on a page turns the turntable: the page scrolls an invisible strip as the level map
// scrolls its journeys (so a drag that starts on a key lets the key go), and the strip's travel
// is the turn. The strip reaches far beyond the page both ways and is put back when at rest.
constexpr float kStripReach = 40000;

ScrollArea* turnStrip(Scene& s, const char* pageName, const std::string& stripName) {
    GameObject* page = s.findAny(pageName);
    if (!page) return nullptr;
    UiNode strip;
    strip.name = stripName;
    strip.place = fill(-kStripReach, 0, -kStripReach, 0);
    strip.color = {0, 0, 0, 0};
    strip.raycast = false;
    GameObject& o = buildUi(s, *page, strip);
    auto& area = page->addComponent<ScrollArea>();
    area.content = o.getComponent<RectTransform>();
    return &area;
}

}  // namespace

GarageShed& GarageShed::build(Scene& s) {
    GameObject& view = s.create("ShedView");
    GameObject& shed = s.create("EngineShed", &view);
    addShape(shed, mesh::kEngineShed, {11, 10, 48}, Color{0.52f, 0.27f, 0.20f, 1});
    // The land under the shed is only as wide as its floor (the renderer lays land around
    // rolling stock, reaching as far as the ground box says; here it lies unseen under the floor).
    GameObject& ground = s.create(std::string(mesh::kGroundObject), &view);
    ground.transform().localPosition = {0, -0.65f, 0};
    addShape(ground, mesh::kBox, {50, 1, 50}, Color{0.46f, 0.45f, 0.43f, 1});
    auto& land = ground.addComponent<Landform>();  // flat and grey: nothing of it rises through the floor
    land.grassA = land.grassB = land.dry = land.rock = land.bed = Color{0.3f, 0.3f, 0.3f, 1};
    land.hillHeight = 0;
    land.roll = 0;
    land.dryShare = 0;
    GameObject& deck = s.create("Turntable", &view);
    addShape(deck, mesh::kTurntable, {4.4f, 1, 21}, Color{0.20f, 0.22f, 0.25f, 1});
    GameObject& engine = s.create("ShedEngine", &deck);
    addShape(engine, mesh::kEngineIndia, {3, 4, kEngineLength}, Color{0.2f, 0.2f, 0.22f, 1});
    GameObject& lamp = s.create("ShedHeadLamp", &engine);
    lamp.transform().localPosition = {0, 2.3f, kEngineLength / 2 + 0.3f};
    auto& halo = lamp.addComponent<Halo>();
    halo.color = {1, 0.92f, 0.7f, 1};
    halo.size = 1.6f;
    GameObject& plume = s.create("ShedExhaust", &engine);
    plume.transform().localPosition = {0, 3.9f, -2.0f};
    plume.addComponent<ParticleEffect>().kind = "smoke";
    // Daylight through the windows, from behind the camera's left shoulder.
    GameObject& sun = s.create("ShedLight", &view);
    sun.transform().setRotation(Quat::euler(50, 35, 0));
    auto& light = sun.addComponent<Light>();
    light.kind = Light::Kind::Directional;
    light.color = {1.0f, 0.94f, 0.84f, 1};
    light.intensity = 1.1f;
    light.castsShadows = false;

    auto& g = s.create("GarageShed").addComponent<GarageShed>();
    g.view = &view;
    g.deck = &deck;
    g.engine = &engine;
    g.headLamp = &lamp;
    g.plume = &plume;
    g.camera = s.findAny("Main Camera");
    if (g.camera)
        if (auto* c = g.camera->getComponent<Camera>()) c->background = {0.16f, 0.18f, 0.2f, 1};
    g.home = s.findAny("home");
    g.garage = s.findAny("trainUpgrade");
    g.backdrop = s.findAny("homeBackdrop");
    for (const char* p : {"homeTrain", "Train_Engine"})
        if (GameObject* o = s.findAny(p)) g.pictures.emplace_back(o);
    // The train card is a window onto the shed.
    if (GameObject* card = s.findAny("trainCard"))
        if (auto* img = card->getComponent<Image>()) img->color = {0.05f, 0.07f, 0.1f, 0.12f};
    for (auto [page, strip] : {std::pair{"home", "homeTurnStrip"}, std::pair{"trainUpgrade", "garageTurnStrip"}})
        if (ScrollArea* a = turnStrip(s, page, strip)) g.strips.emplace_back(a);
    return g;
}

bool GarageShed::showing() const {
    return (home && home->activeSelf()) || (garage && garage->activeSelf());
}

int GarageShed::wanted() const {
    const bool india = SaveKeys::isIndia();
    const int k = Texture_Change::paintNumber(india, runtime().store().getInt(SaveKeys::kSelectedTrain), 3);
    return india ? k : k + 3;
}

void GarageShed::dress(int train) {
    const bool india = train <= 3;
    const int k = india ? train : train - 3;
    SettingsStore& store = runtime().store();
    const bool owned = store.getInt(SaveKeys::trainBuy(train)) == 1;
    const float upgrades = std::trunc(store.getFloat(SaveKeys::trainSpeedSlot(train))) +
                           std::trunc(store.getFloat(SaveKeys::trainBrakeSlot(train))) +
                           std::trunc(store.getFloat(SaveKeys::trainControlSlot(train)));
    // Which of the country's engines is electric (MeshKinds.h: which engine).
    const bool electric = india ? k == 2 : k == 3;
    const int look = train * 100 + (owned ? 50 : 0) + static_cast<int>(upgrades);
    if (look == dressed_) return;  // the renderer keeps the shape it built
    dressed_ = look;
    if (auto* r = engine ? engine->getComponent<MeshRenderer>() : nullptr) {
        Material frame;
        frame.color = {0.2f, 0.2f, 0.22f, 1};
        frame.floatProperty = electric && owned ? 1.0f : 0.0f;
        Material paint;
        paint.texture = (india ? kIndiaEnginePaints : kPakistanEnginePaints)[static_cast<std::size_t>(k - 1)];
        paint.name = paint.texture;
        paint.floatProperty = static_cast<float>(k - 1);
        r->mesh = std::string(india ? mesh::kEngineIndia : mesh::kEnginePakistan);
        r->setMaterials({frame, paint});
    }
    if (headLamp) headLamp->setActive(owned);
    // Over each diesel's exhaust stack (train-local, as the engine kinds place them).
    static const Vec3 kExhaust[6] = {{0, 4.2f, -2.6f},   {0, 4.6f, 0},     {0, 4.5f, -1.3f},
                                     {0.5f, 4.8f, 0.5f}, {0, 4.4f, -1.9f}, {0, 4.8f, 0}};
    if (plume) plume->transform().localPosition = kExhaust[train - 1];
    if (auto* p = plume ? plume->getComponent<ParticleEffect>() : nullptr) {
        const bool runs = !electric && owned && upgrades >= kPlumeUpgrades;
        if (runs && !p->isPlaying()) p->play();
        if (!runs) p->stop();
    }
}

void GarageShed::drag(float units) {
    yaw_ -= units * kDragDegreesPerUnit;  // the near side of the deck follows the finger
    draggedAt_ = runtime().time().unscaledTime;
}

void GarageShed::followStrips() {
    if (stripAt_.size() != strips.size()) stripAt_.assign(strips.size(), -kStripReach);
    for (std::size_t i = 0; i < strips.size(); ++i) {
        ScrollArea* a = strips[i].get();
        RectTransform* c = a ? a->content.get() : nullptr;
        if (!c) continue;
        const float x = c->offsetMin().x;
        if (x != stripAt_[i]) drag(x - stripAt_[i]);
        stripAt_[i] = x;
        if (a->dragging()) draggedAt_ = runtime().time().unscaledTime;
        // At rest: back to the middle, so the strip never runs out.
        if (!a->dragging() && a->velocity() == 0 && x != -kStripReach) {
            c->setOffsetMin({-kStripReach, c->offsetMin().y});
            c->setOffsetMax({kStripReach, c->offsetMax().y});
            stripAt_[i] = -kStripReach;
        }
    }
}

void GarageShed::frame(bool inGarage, float dt) {
    if (!camera) return;
    const Framing& f = inGarage ? kGarageView : kHomeView;
    Transform& t = camera->transform();
    Vec3 at = f.eye;
    // A short glide between the two framings (a cut under calmer motion).
    if (cameraPlaced_ && !ComfortSettings::reducedMotion()) at = lerp(t.position(), f.eye, dt * 5);
    t.setPosition(at);
    t.setRotation(Quat::lookRotation(f.look - at));
    cameraPlaced_ = true;
}

void GarageShed::update() {
    const bool on = showing();
    if (view && view->activeSelf() != on) view->setActive(on);
    if (backdrop && backdrop->activeSelf() == on) backdrop->setActive(!on);
    for (auto& p : pictures)
        if (p && p->activeSelf() == on) p->setActive(!on);
    if (!on) return;

    const double now = runtime().time().unscaledTime;
    const float dt = runtime().time().unscaledDeltaTime;
    const bool calm = ComfortSettings::reducedMotion();
    const int want = wanted();
    if (shown_ == 0) {
        shown_ = next_ = want;
        dress(shown_);
    } else if (want != next_) {
        // The next engine comes on from the side the key points to.
        swapSign_ = want > next_ ? 1.0f : -1.0f;
        next_ = want;
        if (calm) {
            shown_ = next_;
            dress(shown_);
        } else if (swapStarted_ < 0) {
            swapStarted_ = now;
        }
    }
    float slide = 0;
    if (swapStarted_ >= 0) {
        const double half = kSwapSeconds / 2;
        const double t = now - swapStarted_;
        if (t < half) {
            float u = static_cast<float>(t / half);
            slide = swapSign_ * kRollOff * u * u;
        } else {
            if (shown_ != next_) {
                shown_ = next_;
                dress(shown_);
            }
            float u = std::min(1.0f, static_cast<float>((t - half) / half));
            slide = -swapSign_ * kRollOff * (1 - u) * (1 - u);
            if (t >= kSwapSeconds) swapStarted_ = -1;
        }
    } else {
        dress(shown_);  // follows purchases and upgrades as they are made
    }
    if (engine) engine->transform().localPosition = {0, 0, slide};

    followStrips();
    if (!calm && now - draggedAt_ > kResumeAfterDrag) yaw_ += kTurnDegreesPerSecond * dt;
    yaw_ = std::fmod(yaw_, 360.0f);
    if (deck) deck->transform().localRotation = Quat::euler(0, yaw_, 0);
    frame(garage && garage->activeSelf(), dt);
}

}  // namespace ml
