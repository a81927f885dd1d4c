#pragma once
// The difficulty on the level map: a line under the map's title ("DIFFICULTY: EXPERT", on
// expert with the chosen journey's best expert stars, "levelNo" + n + "totalStar_EXPERT"), and
// the journey card's time caption, which names the difficulty whose limit the card shows
// ("JOURNEY TIME" on standard, "RELAXED TIME", "EXPERT TIME"). Kept current every frame: the
// choice and the chosen journey change under it.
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

    // The map's line on `difficulty`, with `expertStars` the chosen journey's best on expert.
    static std::string mapLine(int difficulty, int expertStars);
    // The journey card's time caption on `difficulty`.
    static std::string timeCaption(int difficulty);
};

}  // namespace ml
