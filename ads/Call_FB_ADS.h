#pragma once
// Button operations wired in a scene that forward to the ad wrapper; each does
// nothing while there is no wrapper.
#include "platform/Behaviour.h"

namespace ml {

class Call_FB_ADS : public Behaviour {
public:
    void BT_Show_Banner_ADS();
    void BT_HideBanner_ADS();
    void BT_Show_Int_ADS();
    void BT_Show_Reward_ADS();
};

}  // namespace ml
