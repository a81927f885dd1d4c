#pragma once
// Paints a coach in its country's livery; a coach of the other train (the racing
// opponent's) takes the other country's.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/render/MeshRenderer.h"

namespace ml {

class Couch_Texture : public Behaviour {
public:
    std::vector<Material> mats;          // filled from the renderer
    std::vector<Material> NEW_Matirial;  // [0] India coach paint, [1] Pakistan coach paint
    int Matirial_POS = 1;
    bool Extra_Couch = false;

    void start() override;
};

}  // namespace ml
