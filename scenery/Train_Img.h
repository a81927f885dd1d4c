#pragma once
// The HUD picture of the train being driven: the raw image on this object shows the
// texture of the selected train ("SELECTED_TRAIN", 1 to 6), refreshed every frame.
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ml {

class Train_Img : public Behaviour {
public:
    std::vector<std::string> Train_Engine_IMG;  // one texture per train, train 1 first

    void update() override;
};

}  // namespace ml
