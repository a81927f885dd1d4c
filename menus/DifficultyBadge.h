#pragma once
// The difficulty on the level map: a line under the map's title ("DIFFICULTY: EXPERT") and
// one on the journey card for the chosen journey (on expert with its best expert stars,
// "levelNo" + n + "totalStar_EXPERT"). Kept current every frame: the choice and the chosen
// journey change under it.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Label.h"

namespace ml {

class DifficultyBadge : public Behaviour {
public:
    Ref<Label> mapText;
    Ref<Label> cardText;

    void update() override;

    // The journey card's line for journey `levelNo` on `difficulty`, with `expertStars` its
    // best stars on expert.
    static std::string cardLine(int difficulty, int expertStars);
};

}  // namespace ml
