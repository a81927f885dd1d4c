#pragma once
// The distance to the next station in metres, the progress bars of the player's
// train and of the racing opponent, and the journey's XP.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace ml {

class Station_Distance_Count : public Behaviour {
public:
    std::vector<Ref<GameObject>> Station;
    Ref<GameObject> PlayerTrain;
    Ref<GameObject> AiTrain;
    Ref<Label> Distance_TXT;
    Ref<Label> LVL_XP_TXT;
    Ref<Slider> playerSlider;
    Ref<Slider> AiSlider;

    static inline int NextStation = 0;
    static inline int TotalStation = 0;

    void start() override;
    void update() override;

    // "0" pattern: a whole number, halves away from zero.
    static std::string metres(float distance);
    float getDistance1() const { return distance1; }
    float getDistance2() const { return distance2; }

private:
    GameObject* nextStation() const;
    float distance1 = 0;
    float distance2 = 0;
};

}  // namespace ml
