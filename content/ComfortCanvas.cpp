/*
 * Fits label text and mirrors the layout of one canvas by the values in ComfortSettings. start()
 * mirrors first, then reads the text scale and calls scan(), which collects the labels and fits
 * them. update() polls the settings, rescans when the scale changes and, at any scale but 100,
 * refits labels whose text or visibility changed. Fitting works on estimated ink rectangles, and
 * labels_ keeps the starting size of each label so that growth never builds on earlier growth.
 */
#include "content/ComfortCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiSystem.h"
#include "state/ComfortSettings.h"

namespace ml {

namespace {

// A group: an element that only holds others and fills its parent's width.
bool isGroup(GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    // Anchors 0 to 1 with no offset are symmetric, so mirroring such an element would move nothing
    // on screen; its children have to be mirrored instead.
    return rt && !o.getComponent<Image>() && !o.getComponent<RawImage>() && !o.getComponent<Label>() &&
           rt->anchorMin.x == 0 && rt->anchorMax.x == 1 && rt->anchoredPosition.x == 0 && rt->sizeDelta.x == 0;
}

bool within(const Rect& in, const Rect& out) {
    const float e = 0.5f;
    return in.x >= out.x - e && in.y >= out.y - e && in.x + in.w <= out.x + out.w + e &&
           in.y + in.h <= out.y + out.h + e;
}

// Touching edges and slivers of up to one square unit do not count: a strip 10 wide and 0.05 high
// has area 0.5 and is ignored.
bool overlaps(const Rect& a, const Rect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 && w * h > 1;
}

// The rectangles a player sees of `o` and what it holds: keys whole, texts by their ink,
// pictures by their box; plain backings only through what is on them.
void shown(GameObject& o, std::vector<Rect>& out) {
    if (!o.activeInHierarchy()) return;
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) return;
    // A button counts as its whole rectangle, and the early return keeps its caption from being
    // added a second time.
    if (o.getComponent<Button>()) {
        out.push_back(rt->rect());
        return;
    }
    if (auto* l = o.getComponent<Label>(); l && l->enabled && !stripRichText(l->text()).empty())
        out.push_back(ComfortCanvas::inkRect(l->text(), l->fontSize, l->align, rt->rect()));
    auto* img = o.getComponent<Image>();
    if (img && img->enabled && !img->sprite.empty() && img->sprite != "card" && img->color.a > 0) {
        out.push_back(rt->rect());
        return;
    }
    for (Transform* c : o.transform().children()) shown(c->gameObject(), out);
}

}  // namespace

// Example: anchors 1, pivot 1 and x -16 (16 in from the right edge) become 0, 0 and 16 (16 in from
// the left). A second call restores the first state.
void ComfortCanvas::mirror(RectTransform& rt) {
    const float minX = rt.anchorMin.x;
    rt.anchorMin.x = 1 - rt.anchorMax.x;
    rt.anchorMax.x = 1 - minX;
    rt.pivot.x = 1 - rt.pivot.x;
    rt.anchoredPosition.x = -rt.anchoredPosition.x;
}

// An element that is not a group moves as a whole and its children are left alone, so what is
// inside a panel keeps its reading order.
void ComfortCanvas::mirrorChildren(GameObject& root) {
    for (Transform* c : root.transform().children()) {
        GameObject& o = c->gameObject();
        if (isGroup(o))
            mirrorChildren(o);
        else if (auto* rt = o.getComponent<RectTransform>())
            mirror(*rt);
    }
}

// An estimate, not a measurement: six glyphs at size 40 are 6 * 40 * 0.56 = 134.4 wide; in a box
// 100 wide that makes two lines, 100 wide and 94.4 high.
Rect ComfortCanvas::inkRect(const std::string& rich, float size, TextAlign align, const Rect& box) {
    const std::string text = stripRichText(rich);
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    // The <= lets an empty text, or one ending in a newline, still count its last empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float w = static_cast<float>(end - start) * size * 0.56f;
        lines += box.w > 0 ? std::max(1, static_cast<int>(std::ceil(w / box.w))) : 1;
        widest = std::max(widest, std::min(w, box.w));
        start = end + 1;
    }
    float h = static_cast<float>(lines) * size * 1.18f;
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.w - widest
                                          : box.x + (box.w - widest) / 2;
    return {x, box.y + (box.h - h) / 2, widest, h};
}

float ComfortCanvas::fitScale(const std::string& text, float size, TextAlign align, const Rect& box, float wanted,
                              const std::function<bool(const Rect&)>& clear) {
    if (wanted <= 1 || size <= 0 || stripRichText(text).find_first_not_of(" \n") == std::string::npos) return 1;
    // Width needs no test of its own: text too wide for the box wraps in inkRect() and shows up
    // here as extra height.
    const float room = std::max(box.h, inkRect(text, size, align, box).h) + 0.5f;
    // The largest factor that fits wins. Size 26 on one line in a box 36 high, wanted 1.25:
    // heights 38.4 and 36.8 exceed the room of 36.5, then 1.15 gives 35.3 and is returned.
    for (float f = wanted; f > 1.001f; f -= 0.05f) {
        Rect ink = inkRect(text, size * f, align, box);
        if (ink.h <= room && (!clear || clear(ink))) return f;
    }
    return 1;
}

void ComfortCanvas::start() {
    // mirrored_ guards against a second pass, which would undo the first.
    if (mirrorForLeftHand && ComfortSettings::leftHanded() && !mirrored_) {
        mirrored_ = true;
        mirrorChildren(gameObject());
        for (const auto& [a, b] : keepOrder) {
            GameObject* oa = rt().findAny(a);
            GameObject* ob = rt().findAny(b);
            auto* ra = oa ? oa->getComponent<RectTransform>() : nullptr;
            auto* rb = ob ? ob->getComponent<RectTransform>() : nullptr;
            // Swapping the positions after mirroring puts the pair back in its former
            // left-to-right order. Only the offsets change hands, so this is exact when both share
            // anchors, pivot and size.
            if (ra && rb) std::swap(ra->anchoredPosition, rb->anchoredPosition);
        }
        rt().ui().invalidate();
    }
    scale_ = ComfortSettings::textScale();
    scan();
}

void ComfortCanvas::scan() {
    rt().ui().invalidate();
    std::vector<Transform*> todo{&gameObject().transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        for (Transform* c : t->children()) todo.push_back(c);
        auto* l = t->gameObject().getComponent<Label>();
        if (!l) continue;
        // A label already tracked must not be added again: its fontSize may have grown by now, and
        // 40 grown to 50 would be taken as a new base.
        bool known = false;
        for (const Tracked& k : labels_) known = known || k.label.get() == l;
        if (!known) labels_.push_back({Ref<Label>(l), l->fontSize, "", false});
    }
    for (Tracked& t : labels_) fit(t);
}

void ComfortCanvas::fit(Tracked& t) const {
    Label* l = t.label.get();
    if (!l) return;
    // Recorded before any early return, so update() does not refit the same label every frame.
    t.fittedText = l->text();
    t.fittedActive = l->gameObject().activeInHierarchy();
    const float wanted = static_cast<float>(scale_) / 100.0f;
    if (wanted <= 1 || !t.fittedActive) {
        l->fontSize = t.baseSize;
        return;
    }
    auto* box = l->gameObject().getComponent<RectTransform>();
    if (!box) return;
    // What the text must keep clear of: what its neighbours show, and the edges of the element
    // it sits on.
    std::vector<Rect> others;
    GameObject& self = l->gameObject();
    GameObject* parent = self.parent();
    const Rect outer = parent && parent->getComponent<RectTransform>()
                           ? parent->getComponent<RectTransform>()->rect()
                           : Rect{0, 0, rt().ui().canvasSize.x, rt().ui().canvasSize.y};
    const Rect base = inkRect(t.fittedText, t.baseSize, l->align, box->rect());
    // A label that overhangs its parent even at base size is excused from the edge test, which
    // would otherwise refuse every larger size.
    const bool inside = within(base, outer);
    if (parent)
        for (Transform* c : parent->transform().children())
            if (&c->gameObject() != &self) shown(c->gameObject(), others);
    auto clear = [&](const Rect& ink) {
        if (inside && !within(ink, outer)) return false;
        for (const Rect& o : others)
            if (overlaps(ink, o)) return false;
        return true;
    };
    l->fontSize = t.baseSize * fitScale(t.fittedText, t.baseSize, l->align, box->rect(), wanted, clear);
}

void ComfortCanvas::update() {
    rt().ui().calmTransitions = ComfortSettings::reducedMotion();
    const int scale = ComfortSettings::textScale();
    if (scale != scale_) {
        scale_ = scale;
        scan();
        return;
    }
    // At 100 percent the last scan() has put the labels back to base size, so text changes need no
    // refit.
    if (scale_ == 100) return;
    bool laidOut = false;
    for (Tracked& t : labels_) {
        Label* l = t.label.get();
        if (!l || (l->text() == t.fittedText && l->gameObject().activeInHierarchy() == t.fittedActive)) continue;
        // A panel opened by this frame's touches was not laid out yet.
        if (!laidOut) rt().ui().invalidate();
        laidOut = true;
        fit(t);
    }
}

}  // namespace ml
