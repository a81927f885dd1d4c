#pragma once
// The remaining free-XP wait as minutes and seconds ("60:00", "01:05"); empty once over.
// Writes the label on its own scene object.
#include <string>

#include "platform/Behaviour.h"

namespace ml {

class Enable_Time_Lbl : public Behaviour {
public:
    float secTimer = 0;
    float minutes = 0;
    float seconds = 0;

    void update() override;
    static std::string format(float t);
};

}  // namespace ml
