#include "scenery/Train_Img.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "state/SaveKeys.h"

namespace ml {

void Train_Img::update() {
    // A train number outside the list keeps the picture it has.
    int n = runtime().store().getInt(SaveKeys::kSelectedTrain) - 1;
    if (n < 0 || static_cast<std::size_t>(n) >= Train_Engine_IMG.size()) return;
    if (auto* raw = gameObject().getComponent<RawImage>()) raw->texture = Train_Engine_IMG[static_cast<std::size_t>(n)];
}

}  // namespace ml
