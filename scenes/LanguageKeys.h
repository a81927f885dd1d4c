#pragma once
// The keys that choose the game's language (state/Language.h), each in its own script (in Latin
// letters while the game speaks English: Language::keyName):
//   "languageBtn" on the settings panel: English -> हिन्दी -> اردو -> English, at once;
//   "langEnBtn", "langHiBtn", "langUrBtn" under the first visit's country choice: the chosen one lit.
// A choice is stored at once; every label, and the menus' reading direction, follow next frame.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {

class LanguageKeys : public Behaviour {
public:
    void update() override;
    // Builds the keys under the settings panel's "settingBox" and the country choice, and wires them.
    static LanguageKeys& build(Scene& s);

private:
    std::string shown_;
};

}  // namespace ml
