/*
 * Shows the stars for the journey's accuracy each time the panel is enabled, and pays the
 * double-XP reward once. The click handler only plays a sound; the payment is a separate call,
 * guarded by a flag that is never cleared here.
 */
#include "menus/Complete_Dialog.h"

#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void Complete_Dialog::onEnable() {
    if (Fill_Star_Obj.empty() || !Fill_Star_Obj[0]) return;
    int a = GameManager::accuracy;
    show(Fill_Star_Obj[0], true);
    // Both bounds are inclusive: 59 lights one star, 60 two and 80 all three.
    if (Fill_Star_Obj.size() > 1) show(Fill_Star_Obj[1], a >= 60);
    if (Fill_Star_Obj.size() > 2) show(Fill_Star_Obj[2], a >= 80);
}

void Complete_Dialog::BT_Double_XP() {
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_CLICK_Sound();
}

void Complete_Dialog::BT_Double_XP_Completed() {
    // One reward per panel: a second close of the video (or a repeated callback) pays nothing.
    if (rewarded_) return;
    rewarded_ = true;
    if (BT_DoubleXP) {
        if (auto* button = BT_DoubleXP->getComponent<Button>()) button->interactable = false;
        for (Behaviour* animator : BT_DoubleXP->behaviours()) runtime().setBehaviourEnabled(*animator, false);
    }
    SettingsStore& store = runtime().store();
    // The total must grow before Lvl_XP doubles: with 200 it gains 200, and Lvl_XP then becomes
    // 400.
    store.setInt(SaveKeys::kTotalXp, store.getInt(SaveKeys::kTotalXp) + GameManager::Lvl_XP);
    GameManager::Lvl_XP *= 2;
}

}  // namespace ml
