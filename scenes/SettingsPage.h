#pragma once
// What the pages opened from the settings panel (comfort, graphics) share: each stands in for
// the panel while it is open, its keys show their state by colour, and a tap clicks.
#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {

struct SettingsPage {
    // Shows `panel` in place of the settings panel `setting`, its box (`boxName`) scaling in.
    // False, and nothing opens, while the settings panel is on its way out (CLOSE was pressed).
    static bool open(const Runtime& runtime, GameObject* setting, GameObject* panel, const std::string& boxName);
    static void close(GameObject* setting, GameObject* panel);
    // A key's caption, and its colour: lit (chosen, on) or quiet.
    static void showKey(Scene& s, const std::string& keyName, const std::string& text, bool lit);
    static void click(Runtime& runtime);

    template <class T>
    static T* find(Scene& s, const std::string& name) {
        GameObject* o = s.findAny(name);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace ml
