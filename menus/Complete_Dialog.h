#pragma once
// The completion panel of a level scene: one to three stars by driving accuracy, and the
// double-XP offer. Attach it to the completion panel object itself (popupBG3): it acts
// each time the panel is shown.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class Complete_Dialog : public Behaviour {
public:
    std::vector<Ref<GameObject>> Fill_Star_Obj;  // three star pictures
    Ref<GameObject> BT_DoubleXP;                 // the double-XP button, with its pulsing animator

    void onEnable() override;

    // Click sound of the double-XP button; the video request is the button's own wiring.
    void BT_Double_XP();
    // The reward step: the journey's XP is added once more and Lvl_XP doubles; the button
    // then stays unusable for the rest of this panel.
    void BT_Double_XP_Completed();

    bool rewarded() const { return rewarded_; }

private:
    bool rewarded_ = false;
};

}  // namespace ml
