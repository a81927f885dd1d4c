#pragma once
// The seven-day daily reward: one claim per weekday name, 500 to 2000 XP, then day 1 again.
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/render/Animation.h"
#include "platform/ui/Label.h"

namespace ml {

class Daily_Reward : public Behaviour {
public:
    static constexpr int kAmounts[7] = {500, 750, 1000, 1250, 1500, 1750, 2000};

    std::string Current_Day;
    std::string Accept_Day;
    int Increse_Val = 1;
    int XP_Reward_Value = 1;
    Ref<Label> XP_REWARD_TXT, Get_REWARD_Anim_TXT;
    Ref<Animation> Get_REWARD_Anim;
    Ref<GameObject> DailyXP_Canvas;
    Ref<GameObject> FREE_XP_BTN;

    void start() override;
    void update() override;
    void BT_RewardAccept();

    // The amount of day n (1..7), or `previous` for any other day number.
    static int amountOfDay(int n, int previous);

private:
    void refresh();
    Routine Reward_Plus();
};

}  // namespace ml
