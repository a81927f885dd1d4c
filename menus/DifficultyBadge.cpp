/*
 * Turns the current difficulty into two label texts; the wording sits in static functions of plain
 * numbers, and update() supplies those and skips a label that is not set.
 */
#include "menus/DifficultyBadge.h"

#include "platform/Runtime.h"
#include "state/Difficulty.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

std::string DifficultyBadge::mapLine(int difficulty, int expertStars) {
    std::string line = "DIFFICULTY: " + Difficulty::name(difficulty);
    // Where stops are not judged the stars are left out; otherwise 0 reads "not yet completed
    // here" and 1 drops the plural s.
    if (!Difficulty::judgesStops(difficulty)) return line;
    if (expertStars <= 0) return line + " - not yet completed here";
    return line + " - best here: " + std::to_string(expertStars) + (expertStars == 1 ? " star" : " stars");
}

std::string DifficultyBadge::timeCaption(int difficulty) {
    int d = Difficulty::normalised(difficulty);
    return d == Difficulty::kStandard ? "JOURNEY TIME" : Difficulty::name(d) + " TIME";
}

void DifficultyBadge::update() {
    int d = Difficulty::current();
    if (mapText)
        mapText->setText(mapLine(d, runtime().store().getInt(SaveKeys::levelStarsExpert(GameManager::levelNo))));
    if (cardText) cardText->setText(timeCaption(d));
}

}  // namespace ml
