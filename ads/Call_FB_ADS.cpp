/*
 * Each press looks up the surviving ad wrapper anew and forwards the request, so no pointer is
 * kept; the rewarded-video call's result is dropped.
 */
#include "ads/Call_FB_ADS.h"

#include "ads/FBAds.h"

namespace ml {

void Call_FB_ADS::BT_Show_Banner_ADS() {
    if (FBAds* ads = FBAds::instance.get()) ads->Show_Banner_ADS();
}
void Call_FB_ADS::BT_HideBanner_ADS() {
    if (FBAds* ads = FBAds::instance.get()) ads->HideBanner_ADS();
}
void Call_FB_ADS::BT_Show_Int_ADS() {
    if (FBAds* ads = FBAds::instance.get()) ads->ShowInterstitial();
}
void Call_FB_ADS::BT_Show_Reward_ADS() {
    if (FBAds* ads = FBAds::instance.get()) ads->ShowRewardedVideo();
}

}  // namespace ml
