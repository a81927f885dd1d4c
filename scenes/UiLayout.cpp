/*
 * Turns trees of UiNode descriptions into scene objects, each parent before its children. A caller
 * makes a canvas and hands it to buildUi as the parent; buildUi places the node's rectangle, adds
 * the components its kind needs and then calls itself for the children. markMainActions belongs
 * after building, because it searches the objects the scene already holds.
 */
#include "scenes/UiLayout.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ml {

GameObject& makeCanvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject& o = scene.create(name);
    o.addComponent<Canvas>().sortOrder = sortOrder;
    auto& rt = o.addComponent<RectTransform>();
    rt.stretch();
    return o;
}

namespace {

// With stretched anchors the size is a difference from the parent: fill(24, 0, 24, 0) arrives as
// size {-48, 0}, a rectangle 48 narrower than its parent.
void placeRect(RectTransform& rt, const UiPlace& p) {
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.position;
    rt.sizeDelta = p.size;
}

Label& addLabel(GameObject& o, const UiNode& n) {
    auto& l = o.addComponent<Label>(n.text, n.fontSize);
    l.color = n.textColor;
    l.align = n.align;
    return l;
}

}  // namespace

GameObject& buildUi(Scene& scene, GameObject& parent, const UiNode& n) {
    GameObject& o = scene.create(n.name, &parent);
    placeRect(o.addComponent<RectTransform>(), n.place);
    switch (n.kind) {
        case UiKind::Panel:
        case UiKind::Image: {
            auto& img = o.addComponent<Image>(n.sprite, n.color);
            img.raycastTarget = n.raycast;
            // 0 is a real amount, a bar that starts empty; the default of -1 leaves the fill mode
            // alone.
            if (n.fillAmount >= 0) {
                img.fill = Image::Fill::Horizontal;
                img.fillAmount = n.fillAmount;
            }
            if (!n.text.empty()) addLabel(o, n);
            break;
        }
        case UiKind::RawImage: {
            auto& raw = o.addComponent<RawImage>(n.sprite);
            raw.color = n.color;
            raw.raycastTarget = n.raycast;
            break;
        }
        case UiKind::Label: addLabel(o, n); break;
        case UiKind::Button: {
            o.addComponent<Image>(n.sprite, n.color);
            o.addComponent<Button>().interactable = n.interactable;
            if (!n.text.empty()) {
                // The caption is an object of its own, so it can have margins inside the key. Code
                // that looks it up needs the suffix: "resumeBtn" gives "resumeBtn_Text".
                GameObject& caption = scene.create(n.name + "_Text", &o);
                caption.addComponent<RectTransform>().stretch(8, 4, 8, 4);
                addLabel(caption, n);
            }
            break;
        }
        case UiKind::Slider: {
            o.addComponent<Image>("slider_track", n.color).raycastTarget = n.raycast;  // false: display only
            auto& s = o.addComponent<Slider>();
            s.minValue = n.minValue;
            s.maxValue = n.maxValue;
            // Set after the range, and without notifying, so that building a screen does not pass
            // for a change made by the player.
            s.setValueWithoutNotify(n.value);
            s.interactable = n.interactable;
            s.direction = n.vertical ? Slider::Direction::BottomToTop : Slider::Direction::LeftToRight;
            break;
        }
        case UiKind::Empty: break;
    }
    for (const UiNode& c : n.children) buildUi(scene, o, c);
    if (!n.active) o.setActive(false);
    return o;
}

void buildUi(Scene& scene, GameObject& parent, const std::vector<UiNode>& nodes) {
    for (const UiNode& n : nodes) buildUi(scene, parent, n);
}

// Names must match exactly. Every button with a listed name is marked, a name without a button is
// skipped silently, and no earlier mark is cleared.
void markMainActions(Scene& scene, const std::vector<std::string>& names) {
    for (auto& o : scene.objects())
        if (auto* b = o->getComponent<Button>())
            for (const std::string& n : names)
                if (o->name() == n) b->mainAction = true;
}

}  // namespace ml
