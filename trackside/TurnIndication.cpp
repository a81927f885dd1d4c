/*
 * Works on its own copy of the sign's first material and writes it back on each timer tick.
 * counter is a picture index in Arrow mode and a two-state switch otherwise.
 */
#include "trackside/TurnIndication.h"

#include "platform/GameObject.h"

namespace ml {

void TurnIndication::start() {
    if (auto* r = gameObject().getComponent<MeshRenderer>())
        if (const Material* m = r->material(0)) mat = *m;
    invokeRepeating("IndicateTurn", 5.0, 0.5, [this] { IndicateTurn(); });
}

void TurnIndication::IndicateTurn() {
    if (indicator == MyEnum::Arrow) {
        counter += 1;
        if (counter >= static_cast<int>(tIndicators.size())) counter = 0;
        // Still needed after the wrap: with an empty list counter is 0, which is not below 0, and
        // the texture stays.
        if (counter < static_cast<int>(tIndicators.size())) mat.texture = tIndicators[counter];
    } else if (counter != 0) {
        mat.color = Color{0, 1, 0, 1};
        counter = 0;
    } else {
        // counter starts at 0, so the first tick gives black.
        mat.color = Color{0, 0, 0, 1};
        counter = 1;
    }
    // The renderer hands out copies of its materials; the sign's own one goes back in slot 0.
    if (auto* r = gameObject().getComponent<MeshRenderer>()) {
        auto all = r->materials();
        if (all.empty())
            all.push_back(mat);
        else
            all[0] = mat;
        r->setMaterials(std::move(all));
    }
}

}  // namespace ml
