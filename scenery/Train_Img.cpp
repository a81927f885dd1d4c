#include "scenery/Train_Img.h"

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "state/GameManager.h"

namespace ml {

void Train_Img::update() {
    // A journey number past the list (the "next journey" after the last one)
    // keeps the picture it has.
    int n = GameManager::levelNo;
    if (n < 0 || static_cast<std::size_t>(n) >= Train_Engine_IMG.size()) return;
    if (auto* raw = gameObject().getComponent<RawImage>()) raw->texture = Train_Engine_IMG[static_cast<std::size_t>(n)];
}

}  // namespace ml
