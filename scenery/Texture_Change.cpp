#include "scenery/Texture_Change.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "state/SaveKeys.h"

namespace ml {

int Texture_Change::paintNumber(bool india, int selectedTrain, std::size_t paints) {
    int k = india ? selectedTrain : selectedTrain - 3;
    // 0 (no train chosen yet) is the first paint; so is anything past the list,
    // such as an India train number under Pakistan: the first train of each
    // country is owned from the start, so its paint is never wrong to show.
    if (k < 1 || static_cast<std::size_t>(k) > paints) k = 1;
    return k;
}

void Texture_Change::start() {
    if (NEW_Matirial.empty()) return;
    int k;
    if (Extra_Engine) {
        k = runtime().random().range(1, 4);  // 1, 2 or 3
        if (static_cast<std::size_t>(k) > NEW_Matirial.size()) k = 1;
    } else {
        k = paintNumber(SaveKeys::isIndia(), runtime().store().getInt(SaveKeys::kSelectedTrain), NEW_Matirial.size());
    }
    auto* renderer = gameObject().getComponent<MeshRenderer>();
    if (!renderer) return;
    mats = renderer->materials();
    if (Matirial_POS < 0 || static_cast<std::size_t>(Matirial_POS) >= mats.size()) return;
    mats[static_cast<std::size_t>(Matirial_POS)] = NEW_Matirial[static_cast<std::size_t>(k - 1)];
    renderer->setMaterials(mats);
}

}  // namespace ml
