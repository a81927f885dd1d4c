#pragma once
// The "Graphics" section of the home scene's settings: the settings panel's "GRAPHICS" key opens
// a page of two keys, each stored at once (state/GraphicsSettings.h):
//   graphicsQualityBtn   AUTO (the game picks) -> LOW -> MEDIUM -> HIGH -> LOW
//   graphicsFrameCapBtn  60 -> 30 -> 60 frames per second at most
// "graphicsBackBtn" and the back key return to the settings panel.
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace ml {

class GraphicsSection : public Behaviour {
public:
    Ref<GameObject> panel;    // "graphics"
    Ref<GameObject> setting;  // the settings panel it opens from

    void update() override;

    void open();
    void close();
    // Shows the stored choices on the keys.
    void refresh();

    // Builds the page and the key on the settings panel under `canvas`, and wires them.
    static GraphicsSection& build(Scene& s, GameObject& canvas);
};

}  // namespace ml
