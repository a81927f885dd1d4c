#pragma once
// Paints the engine for the selected train: the renderer's material at slot
// `Matirial_POS` becomes the paint of the train's place within its country.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/render/MeshRenderer.h"

namespace ml {

class Texture_Change : public Behaviour {
public:
    std::vector<Material> mats;          // filled from the renderer
    std::vector<Material> NEW_Matirial;  // one paint per train of a country, at least three
    int Matirial_POS = 1;                // the renderer slot that takes the paint
    bool Extra_Engine = false;           // a decorative engine with a random paint

    void start() override;

    // The paint number (1-based) for the store's "TRAIN_TYPE" and "SELECTED_TRAIN":
    // trains 1 to 3 are India's, 4 to 6 Pakistan's. A number that is not one of
    // `paints` (a train of the other country, or none chosen) takes the first paint.
    static int paintNumber(bool india, int selectedTrain, std::size_t paints);
};

}  // namespace ml
