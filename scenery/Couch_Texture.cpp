/*
 * Swaps one material slot of the renderer for a country paint, once at start; a missing paint,
 * renderer or slot leaves the coach as it was.
 */
#include "scenery/Couch_Texture.h"

#include "platform/GameObject.h"
#include "state/SaveKeys.h"

namespace ml {

void Couch_Texture::start() {
    bool india = SaveKeys::isIndia();
    // India with Extra_Couch gives 1, Pakistan with it gives 0.
    std::size_t j = (india != Extra_Couch) ? 0 : 1;
    if (j >= NEW_Matirial.size()) return;
    auto* renderer = gameObject().getComponent<MeshRenderer>();
    if (!renderer) return;
    mats = renderer->materials();
    if (Matirial_POS < 0 || static_cast<std::size_t>(Matirial_POS) >= mats.size()) return;
    mats[static_cast<std::size_t>(Matirial_POS)] = NEW_Matirial[j];
    renderer->setMaterials(mats);
}

}  // namespace ml
