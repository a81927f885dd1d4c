#pragma once
// The level map: lock state of the twelve journeys of the chosen country, the star
// thresholds, the star total out of 36, the highlight of the current journey and the
// horizontal strip of journey buttons that slides to it.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ml {

class Level_Manager : public Behaviour {
public:
    static Ref<Level_Manager> instance;  // the first one created

    // Stars needed before each journey unlocks.
    static constexpr int kNeedStar[12] = {0, 2, 4, 6, 8, 10, 13, 16, 19, 23, 27, 31};

    int Current_LVL = 0;
    int Achive_Star = 0;
    float lft_riht = 0;
    float rht_riht = 0;
    bool isnextpress = true;
    Ref<RectTransform> Level_Panel;
    std::vector<Ref<Button>> LVL_BTN;          // 12
    std::vector<Ref<GameObject>> Lock_Obj;     // 12
    std::vector<Ref<GameObject>> SelectedLvl_Obj;
    std::vector<Ref<Label>> NeedStar_TXT;
    std::vector<Ref<Label>> Total_Star_TXT;    // 2
    std::vector<Ref<GameObject>> starLevel;    // its length = journeys summed into the total
    std::vector<Ref<GameObject>> Selection_Title;  // 0 India, 1 Pakistan

    void awake() override;
    void update() override;

    void Check_STAR_VALUE();
    void starCalculate();
    void Unlock_Animation();
    // Scrolls once to a newly unlocked journey (started by the map's scene wiring).
    Routine Wait_Unlock_Animation();

    // Left-edge scroll target for a journey index (0, 1 and out-of-range rest at 0).
    static float scrollLeftTarget(int level);
    // The stored current journey of the chosen country, kept inside the map: a stored
    // 12 (reachable after the last journey) reads as 11, a negative one as 0.
    int storedCurrentLevel() const;

private:
    std::size_t mapSize() const;
};

}  // namespace ml
