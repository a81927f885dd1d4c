#pragma once
// Keeps the label on its own object current: the object's name picks which value
// of the shared state it shows ("SpeedLimitTxt", "ObservationLbl", …). Runs every
// frame, also while the game is paused.
#include <string>

#include "platform/Behaviour.h"

namespace ml {

class TextLabelUpdateScript : public Behaviour {
public:
    void update() override;
    // The text for an object of this name, or false when the label is left alone.
    static bool textFor(const std::string& objectName, std::string& out);
};

}  // namespace ml
