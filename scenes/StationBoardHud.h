#pragma once
// The station board of the driving HUD: while the train runs up to and through a platform it
// stops at, a yellow board names the station as the player reads it: in their language, and
// under it in English (as the boards on the platforms of India and Pakistan carry both).
// Hidden elsewhere.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace ml {

class StationBoardHud : public Behaviour {
public:
    static constexpr float kShownFrom = 250;  // metres before the platform's near end

    struct Station {
        Ref<GameObject> centre;  // the station object, at the platform centre
        float halfLength = 60;
        Ref<GameObject> names;  // its names on the board
    };
    Ref<GameObject> board;
    Ref<GameObject> train;
    std::vector<Station> stations;

    void update() override;

private:
    int shown_ = -2;
};

// Adds the board ("stationBoard": one "stationBoardNames<i>" with "stationBoardName<i>" and
// "stationBoardLatin<i>" per station) under `canvas`; `names[i]` is station i in the player's
// language, `latin[i]` in English (left empty when that is the same).
void addStationBoardHud(Scene& scene, GameObject& canvas, const std::vector<StationBoardHud::Station>& stations,
                        const std::vector<std::string>& names, const std::vector<std::string>& latin);

}  // namespace ml
