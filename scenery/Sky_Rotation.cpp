#include "scenery/Sky_Rotation.h"

#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "platform/render/EngineMeshes.h"
#include "state/ComfortSettings.h"

namespace ml {

namespace {

bool isSky(const MeshRenderer* r) {
    return r && r->mesh == mesh::kSky;
}

}  // namespace

void Sky_Rotation::start() {
    if (GameObject* sound = runtime().find("SOUND"))
        if (auto* manager = sound->getComponent<Sound_Manager>()) manager->Rain_Sound_Start();

    // Looked up once: the per-frame step must not walk the scene.
    auto* own = gameObject().getComponent<MeshRenderer>();
    if (isSky(own)) {
        sky_ = own;
        return;
    }
    if (Scene* scene = gameObject().scene())
        for (auto& obj : scene->objects())
            if (auto* r = obj->getComponent<MeshRenderer>(); isSky(r)) {
                sky_ = r;
                return;
            }
}

void Sky_Rotation::update() {
    MeshRenderer* r = sky_.get();
    if (!r) return;
    std::vector<Material> mats = r->materials();
    if (mats.empty()) return;
    // With calmer motion the clouds hold still where they are.
    if (!ComfortSettings::reducedMotion()) turned_ = kDegreesPerSecond * static_cast<float>(runtime().time().time);
    mats[0].floatProperty = turned_;  // "_Rotation"
    r->setMaterials(std::move(mats));
}

}  // namespace ml
