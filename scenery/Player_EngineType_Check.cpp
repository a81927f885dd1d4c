#include "scenery/Player_EngineType_Check.h"

#include "state/SaveKeys.h"

namespace ml {

namespace {

template <class T>
T* at(const std::vector<Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void setActive(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void Player_EngineType_Check::start() {
    bool india = SaveKeys::isIndia();
    // The opponent always wears the other country's engine.
    bool showIndia = AI_Racing ? !india : india;
    setActive(at(TrainEngine, 0), showIndia);
    setActive(at(TrainEngine, 1), !showIndia);
    if (AI_Racing) return;
    // Only the position: the camera keeps its own rotation.
    GameObject* place = at(Cam_POS, india ? 0 : 1);
    if (place && Intiriar_CAMERA_Obj) Intiriar_CAMERA_Obj->transform().setPosition(place->transform().position());
}

}  // namespace ml
