#pragma once
// The HUD picture of the journey's train: the raw image on this object shows the
// texture of the current journey number, refreshed every frame.
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ml {

class Train_Img : public Behaviour {
public:
    std::vector<std::string> Train_Engine_IMG;  // one texture per journey number

    void update() override;
};

}  // namespace ml
