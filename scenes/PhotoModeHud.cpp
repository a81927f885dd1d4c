/*
 * Adds photo mode to a level scene whose pause panel is already built. It makes a key on that
 * panel, a separate canvas and a camera, and gives them to one PhotoMode component, to which the
 * three keys forward their taps. The canvas and the camera start inactive. The completion panel is
 * looked up by name, so it too must be built beforehand to be picked up.
 */
#include "scenes/PhotoModeHud.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "scenery/PhotoMode.h"
#include "scenes/SceneWiring.h"
#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"

namespace ml {

using namespace style;

namespace {

using wiring::onClick;

}  // namespace

PhotoMode* addPhotoMode(Scene& s, const std::vector<GameObject*>& hide, GameObject* train) {
    GameObject* pauseBox = s.findAny("popupBG4_Box");
    // Checked before anything is created, so a null return leaves the scene as it was.
    if (!pauseBox || !train) return nullptr;
    // The camera key beside Resume, at the pause panel's right edge.
    buildUi(s, *pauseBox, iconKey("photoBtn", at(kTopRight, {-6, 104}, {90, 90}), "camera", kKey, 0.22f));

    GameObject& canvas = makeCanvas(s, "photoModeCanvas", 40);
    buildUi(s, canvas,
            UiNode{.name = "photoModeRoot",
                   .kind = UiKind::Empty,
                   .place = fill(),
                   .children = {
                       button("photoCloseBtn", at(kTopLeft, {kM, kM}, {160, 90}), "BACK", kQuiet, 26),
                       card("photoHint", at(kTop, {0, kM}, {620, 64}),
                            {label("photoHintLbl", fill(16, 4, 16, 4), "Drag to look around the train", 28)}),
                       {.name = "photoZoom",
                        .kind = UiKind::Slider,
                        .place = at(kRight, {-(kM + 19), -40}, {90, 300}),
                        .color = kQuiet,
                        .minValue = 0,
                        .maxValue = 1,
                        .value = 0.3f,
                        .vertical = true},
                       iconKey("photoShutterBtn", at(kBottomRight, {-kM, -kM}, {128, 128}), "camera", kGo, 0.24f),
                   }});
    // The slider and keys on this canvas can still be wired below, because findAny also finds
    // objects that are not active.
    canvas.setActive(false);

    GameObject& eye = s.create("photoCamera");
    auto& cam = eye.addComponent<Camera>();
    cam.depth = 100;  // over every driving camera while it is on
    cam.farClip = 2000;
    eye.setActive(false);

    auto& mode = s.create("PhotoMode").addComponent<PhotoMode>();
    for (GameObject* h : hide) mode.hidden.emplace_back(h);
    mode.photoCanvas = &canvas;
    mode.cameraObject = &eye;
    mode.target = train;
    if (GameObject* z = s.findAny("photoZoom")) mode.zoom = z->getComponent<Slider>();
    mode.completionPanel = s.findAny("popupBG3");
    // The handlers hold a Ref and test it at each tap, so a key that outlives the component does
    // nothing.
    Ref<PhotoMode> m(&mode);
    onClick(s, "photoBtn", [m] {
        if (m) m->open();
    });
    onClick(s, "photoCloseBtn", [m] {
        if (m) m->close();
    });
    onClick(s, "photoShutterBtn", [m] {
        if (m) m->shutter();
    });
    return &mode;
}

}  // namespace ml
