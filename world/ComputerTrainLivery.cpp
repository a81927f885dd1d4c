/*
 * Gives the engine body and each coach a pair of materials, the frame or roof first and the paint
 * second; that order decides which part takes the colour or livery.
 */
#include "world/ComputerTrainLivery.h"

#include "platform/render/MeshRenderer.h"

namespace ml {

const char* const kIndiaOtherCoachPaint = "paint_blue";
const char* const kPakistanOtherCoachPaint = "paint_cream";

namespace {

void paintSlots(GameObject& o, Material frame, Material paint) {
    // An object without a mesh renderer is left as it is.
    if (auto* r = o.getComponent<MeshRenderer>()) r->setMaterials({std::move(frame), std::move(paint)});
}

}  // namespace

void dressComputerTrain(GameObject& engineBody, const std::vector<GameObject*>& coaches, bool india, Color paint) {
    Material frame;
    frame.color = {0.2f, 0.2f, 0.22f, 1};
    Material body;
    body.color = paint;
    // The wide-bodied diesel in India, the hood diesel in Pakistan (MeshKinds.h: which engine).
    body.floatProperty = india ? 2.0f : 1.0f;
    paintSlots(engineBody, frame, body);
    Material roof;
    roof.color = {0.36f, 0.37f, 0.39f, 1};
    Material livery;
    livery.texture = india ? kIndiaOtherCoachPaint : kPakistanOtherCoachPaint;
    // Null entries in the list are skipped, and all coaches share the same pair.
    for (GameObject* c : coaches)
        if (c) paintSlots(*c, roof, livery);
}

}  // namespace ml
