#include "world/SceneryDressing.h"

#include <memory>
#include <string>

#include "world/CabControls.h"
#include "world/DragPad.h"
#include "world/Shapes.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "scenery/Couch_Texture.h"
#include "scenery/Player_EngineType_Check.h"
#include "scenery/RCC_CameraOrbit.h"
#include "scenery/Scalling.h"
#include "scenery/Texture_Change.h"
#include "scenery/TouchScreen_Control.h"

namespace ml {

const std::vector<const char*> kIndiaEnginePaints = {"paint_blue", "paint_red", "paint_orange"};
const std::vector<const char*> kPakistanEnginePaints = {"paint_green", "paint_teal", "paint_cream"};
const char* const kIndiaCoachPaint = "paint_maroon";
const char* const kPakistanCoachPaint = "paint_green";

namespace {

// Where the driver's eyes are in each engine model (local to the model, facing +Z): in the
// driver's seat on the left, a metre behind the windscreen, so that the frame, the desk and
// its gauge are in view around the line ahead.
constexpr Vec3 kIndiaCab{-0.75f, 3.45f, 5.7f};
constexpr Vec3 kPakistanCab{-0.75f, 3.45f, 6.7f};
constexpr float kCabFloorBelowEye = 1.48f, kCabWidth = 2.8f, kWindscreenAhead = 1.0f;

GameObject& cabPart(Scene& s, const std::string& name, GameObject& parent, const float* at, std::string_view kind,
                    Vec3 size, Color colour) {
    GameObject& o = s.create(name, &parent);
    if (at) o.transform().localPosition = {at[0], at[1], at[2]};
    addShape(o, kind, size, colour);
    return o;
}

// The desk in front of the seat `seat` (a camera place, facing +Z) with its moving parts.
void buildCab(Scene& s, GameObject& seat, GameObject* camera) {
    GameObject& desk = cabPart(s, "CabDesk", seat, nullptr, mesh::kCabDesk,
                               {kCabWidth, kCabFloorBelowEye, kWindscreenAhead}, Color{0.30f, 0.31f, 0.33f, 1});
    auto& controls = desk.addComponent<CabControls>();
    GameObject& needle = cabPart(s, "CabSpeedNeedle", desk, mesh::kCabGauge, mesh::kGaugeNeedle, {1, 1, 1},
                                 Color{0.85f, 0.12f, 0.08f, 1});
    // Square to the eye, in front of the dial.
    Vec3 dial{mesh::kCabGauge[0], mesh::kCabGauge[1], mesh::kCabGauge[2]};
    needle.transform().localPosition = dial - normalize(dial) * 0.008f;
    needle.transform().localRotation = Quat::lookRotation(dial);
    controls.needle = &needle;
    controls.throttle =
        &cabPart(s, "CabThrottle", desk, mesh::kCabThrottle, mesh::kCabLever, {1, 1, 1}, Color{0.15f, 0.55f, 0.25f, 1});
    controls.brake =
        &cabPart(s, "CabBrake", desk, mesh::kCabBrake, mesh::kCabLever, {1, 1, 1}, Color{0.80f, 0.12f, 0.10f, 1});
    for (int i = 0; i < 2; ++i)
        controls.wipers.emplace_back(&cabPart(s, "CabWiper" + std::to_string(i), desk, mesh::kCabWipers[i],
                                              mesh::kWiper, {1, 1, 1}, Color{0.10f, 0.10f, 0.11f, 1}));
    controls.camera = camera;
}

Material paint(const char* scheme) {
    Material m;
    m.name = scheme;
    m.texture = scheme;
    return m;
}

std::vector<Material> paints(const std::vector<const char*>& schemes) {
    std::vector<Material> out;
    for (const char* p : schemes) out.push_back(paint(p));
    return out;
}

// Each train of a country is its own engine as well as its own paint (MeshKinds.h: which engine).
std::vector<Material> enginePaints(const std::vector<const char*>& schemes) {
    std::vector<Material> out = paints(schemes);
    for (std::size_t i = 0; i < out.size(); ++i) out[i].floatProperty = static_cast<float>(i);
    return out;
}

// Slot 0 keeps the model's own colour (frame, roof); slot 1 is the paint the behaviours replace.
MeshRenderer* twoSlots(GameObject& o) {
    auto* r = o.getComponent<MeshRenderer>();
    if (!r) return nullptr;
    std::vector<Material> m = r->materials();
    if (m.empty()) m.emplace_back();
    if (m.size() < 2) m.push_back(m[0]);
    r->setMaterials(m);
    return r;
}

// The two engine models, India first, as siblings of `model`, which keeps its name (markers
// and scripts may know it) but stops drawing.
std::vector<GameObject*> bothEngines(Scene& s, GameObject& model, const std::string& prefix) {
    auto* original = model.getComponent<MeshRenderer>();
    std::vector<GameObject*> out;
    for (int i = 0; i < 2; ++i) {
        GameObject& e = s.create(prefix + std::to_string(i), model.parent());
        e.transform().localPosition = model.transform().localPosition;
        e.transform().localRotation = model.transform().localRotation;
        e.transform().localScale = model.transform().localScale;
        auto& r = e.addComponent<MeshRenderer>();
        if (original) {
            r.size = original->size;
            r.setMaterials(original->materials());
        }
        r.mesh = std::string(i == 0 ? mesh::kEngineIndia : mesh::kEnginePakistan);
        twoSlots(e);
        out.push_back(&e);
    }
    if (original) original->enabled = false;
    return out;
}

// Under the wire an electric engine runs with its pantograph up (MeshKinds.h: slot 0's
// floatProperty); a diesel has none to raise.
void raisePantographs(const std::vector<GameObject*>& engines) {
    for (GameObject* e : engines)
        if (auto* r = e->getComponent<MeshRenderer>()) {
            std::vector<Material> m = r->materials();
            if (m.empty()) continue;
            m[0].floatProperty = 1;
            r->setMaterials(m);
        }
}

void paintEngines(const std::vector<GameObject*>& engines) {
    for (std::size_t i = 0; i < engines.size(); ++i) {
        auto& tc = engines[i]->addComponent<Texture_Change>();
        tc.NEW_Matirial = enginePaints(i == 0 ? kIndiaEnginePaints : kPakistanEnginePaints);
    }
}

void paintCoaches(const std::vector<GameObject*>& coaches, bool otherTrain) {
    for (GameObject* c : coaches) {
        if (!c || !twoSlots(*c)) continue;
        auto& ct = c->addComponent<Couch_Texture>();
        ct.NEW_Matirial = {paint(kIndiaCoachPaint), paint(kPakistanCoachPaint)};
        ct.Extra_Couch = otherTrain;
    }
}

}  // namespace

void dressPlayerTrain(Scene& s, const PlayerTrainParts& p) {
    if (!p.train || !p.engineModel) return;
    GameObject& train = *p.train;
    std::vector<GameObject*> engines = bothEngines(s, *p.engineModel, "TrainEngine");
    if (p.electrified) raisePantographs(engines);
    paintEngines(engines);
    paintCoaches(p.coaches, false);

    auto& check = train.addComponent<Player_EngineType_Check>();
    for (GameObject* e : engines) check.TrainEngine.emplace_back(e);
    GameObject& camIndia = s.create("Cam_POS0", engines[0]);
    camIndia.transform().localPosition = kIndiaCab;
    GameObject& camPak = s.create("Cam_POS1", engines[1]);
    camPak.transform().localPosition = kPakistanCab;
    check.Cam_POS = {&camIndia, &camPak};
    for (GameObject* seat : {&camIndia, &camPak}) buildCab(s, *seat, p.cabCamera);

    DragPad* pad = nullptr;
    if (p.cabCamera || p.orbitCamera) pad = &s.create("TouchPad").addComponent<DragPad>();

    if (GameObject* cab = p.cabCamera) {
        // The cab camera hangs from a pivot: the country check places the pivot, touch look
        // turns it left and right and tilts the camera below it.
        GameObject& pivot = s.create("Intiriar_CAMERA_Obj", &train);
        pivot.transform().localPosition = cab->transform().localPosition;
        Quat look = cab->transform().localRotation;
        cab->setParent(&pivot, false);
        cab->transform().localPosition = {};
        cab->transform().localRotation = Quat::euler(0, look.eulerAngles().y, 0);
        cab->tag = "MainCamera";
        check.Intiriar_CAMERA_Obj = &pivot;
        Ref<TouchScreen_Control> look2(&pivot.addComponent<TouchScreen_Control>());
        pad->bindings.push_back({cab->getComponent<Camera>(),
                                 [look2](float h, float v) {
                                     if (look2) look2->PlayerRotation(h, v);
                                 },
                                 nullptr, nullptr});
    }
    if (GameObject* cam = p.orbitCamera) {
        auto& orbit = cam->addComponent<RCC_CameraOrbit>();
        orbit.target = &train;
        // Starts at its lowest pitch: a three-quarter view from behind and above the left side.
        orbit.distance = 30;
        orbit.yMinLimit = 10;
        orbit.yMaxLimit = 60;
        Ref<RCC_CameraOrbit> o(&orbit);
        // A drag continues from where the camera is, also after the train has turned it.
        auto settle = [o] {
            if (o) o->Last_Rotation();
        };
        pad->bindings.push_back({cam->getComponent<Camera>(),
                                 [o](float h, float v) {
                                     if (o) o->PlayerRotation(h, v);
                                 },
                                 settle, settle});
    }
}

void dressRacingTrain(Scene& s, GameObject& train, GameObject& engineModel, const std::vector<GameObject*>& coaches) {
    std::vector<GameObject*> engines = bothEngines(s, engineModel, "RacingEngine");
    paintEngines(engines);
    paintCoaches(coaches, true);
    auto& check = train.addComponent<Player_EngineType_Check>();
    for (GameObject* e : engines) check.TrainEngine.emplace_back(e);
    check.AI_Racing = true;
}

}  // namespace ml
