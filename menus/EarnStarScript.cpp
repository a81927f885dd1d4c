#include "menus/EarnStarScript.h"

#include "platform/Runtime.h"
#include "state/GameManager.h"

namespace ml {

void EarnStarScript::starCalculate() {
    int sum = 0;
    for (std::size_t i = 0; i < starLevel.size(); ++i) {
        int stars = GameManager::getStarCalculate(static_cast<int>(i));
        sum += stars;
        // A count outside 0..3 (not written by the game) keeps the picture as it is.
        if (starLevel[i] && stars >= 0 && static_cast<std::size_t>(stars) < totalStar.size())
            starLevel[i]->sprite = totalStar[static_cast<std::size_t>(stars)];
    }
    runtime().log().info("Total Star :" + std::to_string(sum));
}

}  // namespace ml
