#pragma once
// The "Comfort" section of the home scene's settings: the settings panel's "COMFORT" key opens
// a page of five switches, each stored at once (state/ComfortSettings.h):
//   comfortShapesBtn   signal shapes        ON / OFF
//   comfortHandBtn     left-handed HUD      ON / OFF
//   comfortTextBtn     text size            100% -> 125% -> 150% -> 100%
//   comfortHapticsBtn  haptics              ON / OFF
//   comfortMotionBtn   calmer motion        ON / OFF
// "comfortBackBtn" and the back key return to the settings panel.
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace ml {

class ComfortSection : public Behaviour {
public:
    Ref<GameObject> panel;    // "comfort"
    Ref<GameObject> setting;  // the settings panel it opens from

    void update() override;

    void open();
    void close();
    // Shows the stored choices on the switches.
    void refresh();

    // Builds the page and the key on the settings panel under `canvas`, and wires them.
    static ComfortSection& build(Scene& s, GameObject& canvas);
};

}  // namespace ml
