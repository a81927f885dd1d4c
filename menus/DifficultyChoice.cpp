/*
 * Steps the difficulty on by one at each press, then sets both labels from what
 * Difficulty::current() returns, so the texts follow the stored choice.
 */
#include "menus/DifficultyChoice.h"

#include "audio/Sound_Manager.h"
#include "state/Difficulty.h"

namespace ml {

std::string DifficultyChoice::hint(int difficulty) {
    switch (Difficulty::normalised(difficulty)) {
        case Difficulty::kRelaxed:
            return "Twice the time; up to 9 over the limit goes unpunished";
        case Difficulty::kExpert:
            return "Less time, double penalties, stops judged to the metre";
        default:
            return "Every journey as it was made";
    }
}

void DifficultyChoice::BT_Difficulty() {
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_CLICK_Sound();
    // The remainder wraps the three values: 0 goes to 1, 1 to 2, and 2 back to 0.
    Difficulty::set((Difficulty::current() + 1) % 3);
    refresh();
}

void DifficultyChoice::refresh() {
    int d = Difficulty::current();
    if (choiceText) choiceText->setText(Difficulty::name(d));
    if (hintText) hintText->setText(hint(d));
}

}  // namespace ml
