#include "scenes/SettingsPage.h"

#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/UiStyle.h"

namespace ml {

bool SettingsPage::open(const Runtime& runtime, GameObject* setting, GameObject* panel, const std::string& boxName) {
    // A tap on the settings panel on its way out opens nothing: the player is back on the home
    // menu, and the closing hides the panel a moment later.
    if (GameObject* box = runtime.findAny("settingBox"))
        if (auto* a = box->getComponent<Animation>(); a && a->isPlaying("ScaleOut_Ani")) return false;
    if (setting) setting->setActive(false);
    if (panel) {
        panel->setActive(true);
        if (GameObject* box = runtime.findAny(boxName))
            if (auto* a = box->getComponent<Animation>()) a->play("ScaleIn_Ani");
    }
    return true;
}

void SettingsPage::close(GameObject* setting, GameObject* panel) {
    if (panel) panel->setActive(false);
    if (setting) setting->setActive(true);
}

void SettingsPage::showKey(Scene& s, const std::string& keyName, const std::string& text, bool lit) {
    if (Label* l = find<Label>(s, keyName + "_Text")) l->setText(text);
    if (Image* i = find<Image>(s, keyName)) i->color = lit ? style::kGo : style::kQuiet;
}

void SettingsPage::click(Runtime& runtime) {
    if (Sound_Manager* sound = Sound_Manager::find(runtime)) sound->BT_CLICK_Sound();
}

}  // namespace ml
