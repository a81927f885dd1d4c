#pragma once
// The difficulty row of the settings panel: one key that steps relaxed → standard → expert
// → relaxed, showing the choice, and a line saying what it means. The choice is saved at
// once ("DIFFICULTY", state/Difficulty.h) and holds from the next journey on.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Label.h"

namespace ml {

class DifficultyChoice : public Behaviour {
public:
    Ref<Label> choiceText;  // on the key
    Ref<Label> hintText;    // under the row

    void onEnable() override { refresh(); }
    void BT_Difficulty();
    void refresh();

    // What a difficulty changes, in a line.
    static std::string hint(int difficulty);
};

}  // namespace ml
