#include "scenes/HudDressing.h"

#include <memory>
#include <string>

#include "ads/FBAds.h"
#include "menus/Complete_Dialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "scenery/LeftRight_BTN.h"
#include "scenery/Scalling.h"
#include "scenery/Train_Img.h"
#include "scenes/LevelHud.h"
#include "scenes/UiLayout.h"

namespace ml {

void dressLevelHud(Scene& s, GameObject& canvas) {
    if (!s.findAny("FBAds")) s.create("FBAds").addComponent<FBAds>();

    // The double-XP offer pulses until it is used; the video it asks for pays the
    // journey's XP once more when it closes (besides the 500 of every video).
    if (GameObject* doubleXp = s.findAny("BT_DoubleXP")) {
        doubleXp->addComponent<Scalling>();
        GameObject* panel = s.findAny("popupBG3");
        Ref<Complete_Dialog> dialog(panel ? panel->getComponent<Complete_Dialog>() : nullptr);
        auto asked = std::make_shared<bool>(false);
        // Runs after the button's own video request: only a video that came on screen is
        // the offer's; a tap that only toasted or found no video ready leaves it unused.
        if (auto* b = doubleXp->getComponent<Button>())
            b->onClick.push_back([asked] { *asked = FBAds::instance && FBAds::instance->rewardedVideoOnScreen(); });
        FBAds::rewardGranted = [dialog, asked] {
            if (!*asked || !dialog) return;
            *asked = false;
            dialog->BT_Double_XP_Completed();
        };
    }

    UiNode steer;
    steer.name = "LFT_RGT";
    steer.kind = UiKind::Slider;
    steer.place = hudSteeringPlace();  // above "LBtn" and "RBtn"
    steer.minValue = 4, steer.maxValue = 6, steer.value = 5;
    steer.color = Color{0.22f, 0.48f, 0.86f, 1};
    GameObject& so = buildUi(s, canvas, steer);
    auto& btn = so.addComponent<LeftRight_BTN>();
    auto* slider = so.getComponent<Slider>();
    btn.LFT_RGT = slider;
    Ref<LeftRight_BTN> b(&btn);
    slider->onPointerDown.push_back([b] {
        if (b) b->Point_Down();
    });
    slider->onPointerUp.push_back([b] {
        if (b) b->Point_UP();
    });

    UiNode pic;
    pic.name = "Train_Img";
    pic.kind = UiKind::RawImage;
    pic.place = hudTrainPicturePlace();
    pic.raycast = false;
    GameObject& po = buildUi(s, canvas, pic);
    auto& img = po.addComponent<Train_Img>();
    for (int i = 1; i <= 6; ++i) img.Train_Engine_IMG.push_back("train_" + std::to_string(i));
}

}  // namespace ml
