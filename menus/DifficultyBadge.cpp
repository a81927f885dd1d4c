#include "menus/DifficultyBadge.h"

#include "platform/Runtime.h"
#include "state/Difficulty.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

std::string DifficultyBadge::cardLine(int difficulty, int expertStars) {
    std::string line = Difficulty::name(difficulty);
    if (!Difficulty::judgesStops(difficulty)) return line;
    if (expertStars <= 0) return line + ": not yet completed";
    return line + ": best " + std::to_string(expertStars) + (expertStars == 1 ? " star" : " stars");
}

void DifficultyBadge::update() {
    int d = Difficulty::current();
    if (mapText) mapText->setText("DIFFICULTY: " + Difficulty::name(d));
    if (cardText) cardText->setText(cardLine(d, rt().store().getInt(SaveKeys::levelStarsExpert(GameManager::levelNo))));
}

}  // namespace ml
