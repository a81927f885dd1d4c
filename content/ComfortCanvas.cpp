#include "content/ComfortCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiSystem.h"
#include "state/ComfortSettings.h"

namespace ml {

namespace {

float inkHeight(const std::string& text, float size, float boxWidth) {
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float w = static_cast<float>(end - start) * size * 0.56f;
        lines += boxWidth > 0 ? std::max(1, static_cast<int>(std::ceil(w / boxWidth))) : 1;
        start = end + 1;
    }
    return static_cast<float>(lines) * size * 1.18f;
}

// A group: an element that only holds others and fills its parent's width.
bool isGroup(GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    return rt && !o.getComponent<Image>() && !o.getComponent<RawImage>() && !o.getComponent<Label>() &&
           rt->anchorMin.x == 0 && rt->anchorMax.x == 1 && rt->anchoredPosition.x == 0 && rt->sizeDelta.x == 0;
}

}  // namespace

void ComfortCanvas::mirror(RectTransform& rt) {
    const float minX = rt.anchorMin.x;
    rt.anchorMin.x = 1 - rt.anchorMax.x;
    rt.anchorMax.x = 1 - minX;
    rt.pivot.x = 1 - rt.pivot.x;
    rt.anchoredPosition.x = -rt.anchoredPosition.x;
}

void ComfortCanvas::mirrorChildren(GameObject& root) {
    for (Transform* c : root.transform().children()) {
        GameObject& o = c->gameObject();
        if (isGroup(o))
            mirrorChildren(o);
        else if (auto* rt = o.getComponent<RectTransform>())
            mirror(*rt);
    }
}

float ComfortCanvas::fitScale(const std::string& rich, float size, const Rect& box, float wanted) {
    const std::string text = stripRichText(rich);
    if (wanted <= 1 || size <= 0 || text.find_first_not_of(" \n") == std::string::npos) return std::max(1.0f, wanted);
    const float room = std::max(box.h, inkHeight(text, size, box.w)) + 0.5f;
    for (float f = wanted; f > 1; f -= 0.05f)
        if (inkHeight(text, size * f, box.w) <= room) return f;
    return 1;
}

void ComfortCanvas::start() {
    if (mirrorForLeftHand && ComfortSettings::leftHanded() && !mirrored_) {
        mirrored_ = true;
        mirrorChildren(gameObject());
        rt().ui().invalidate();
    }
    scale_ = ComfortSettings::textScale();
    scan();
}

void ComfortCanvas::scan() {
    std::vector<Transform*> todo{&gameObject().transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        for (Transform* c : t->children()) todo.push_back(c);
        auto* l = t->gameObject().getComponent<Label>();
        if (!l) continue;
        bool known = false;
        for (const Tracked& k : labels_) known = known || k.label.get() == l;
        if (!known) labels_.push_back({Ref<Label>(l), l->fontSize, "", false});
    }
    for (Tracked& t : labels_) fit(t);
}

void ComfortCanvas::fit(Tracked& t) const {
    Label* l = t.label.get();
    if (!l) return;
    t.fittedText = l->text();
    t.fittedActive = l->gameObject().activeInHierarchy();
    const float wanted = static_cast<float>(scale_) / 100.0f;
    if (wanted <= 1 || !t.fittedActive) {
        l->fontSize = t.baseSize;
        return;
    }
    auto* box = l->gameObject().getComponent<RectTransform>();
    l->fontSize = t.baseSize * (box ? fitScale(t.fittedText, t.baseSize, box->rect(), wanted) : 1);
}

void ComfortCanvas::update() {
    rt().ui().calmTransitions = ComfortSettings::reducedMotion();
    const int scale = ComfortSettings::textScale();
    if (scale != scale_) {
        scale_ = scale;
        scan();
        return;
    }
    if (scale_ == 100) return;
    for (Tracked& t : labels_) {
        Label* l = t.label.get();
        if (l && (l->text() != t.fittedText || l->gameObject().activeInHierarchy() != t.fittedActive)) fit(t);
    }
}

}  // namespace ml
