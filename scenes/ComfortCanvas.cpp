#include "scenes/ComfortCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/lang/Translator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiSystem.h"
#include "state/ComfortSettings.h"

namespace ml {

namespace {

// A group: an element that only holds others and fills its parent's width.
bool isGroup(GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    return rt && !o.getComponent<Image>() && !o.getComponent<RawImage>() && !o.getComponent<Label>() &&
           rt->anchorMin.x == 0 && rt->anchorMax.x == 1 && rt->anchoredPosition.x == 0 && rt->sizeDelta.x == 0;
}

bool within(const Rect& in, const Rect& out) {
    const float e = 0.5f;
    return in.x >= out.x - e && in.y >= out.y - e && in.x + in.w <= out.x + out.w + e &&
           in.y + in.h <= out.y + out.h + e;
}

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
    if (o.getComponent<Button>()) {
        out.push_back(rt->rect());
        return;
    }
    if (auto* s = o.getComponent<Slider>()) {  // the knob reaches past the track's ends
        const Rect& r = rt->rect();
        const bool up = s->direction == Slider::Direction::BottomToTop;
        const float k = (up ? r.w : r.h) * Slider::kKnobRadius;
        out.push_back(up ? Rect{r.x, r.y - k, r.w, r.h + 2 * k} : Rect{r.x - k, r.y, r.w + 2 * k, r.h});
    }
    if (auto* l = o.getComponent<Label>(); l && l->enabled && !stripRichText(l->text()).empty())
        out.push_back(ComfortCanvas::inkRect(l->shownText(), l->fontSize * rt->zoom(), l->shownAlign(), rt->rect()));
    auto* img = o.getComponent<Image>();
    if (img && img->enabled && !img->sprite.empty() && img->sprite != "card" && img->color.a > 0) {
        out.push_back(rt->rect());
        return;
    }
    for (Transform* c : o.transform().children()) shown(c->gameObject(), out);
}

bool holdsTextOrKey(GameObject& o) {
    if (o.getComponent<Button>() || o.getComponent<Slider>() || o.getComponent<Label>()) return true;
    for (Transform* c : o.transform().children())
        if (holdsTextOrKey(c->gameObject())) return true;
    return false;
}

// Where an element lies in `parent` once it and its parents have grown (see RectTransform::grow);
// `zoom` becomes the element's own.
Rect placeIn(const RectTransform& rt, const Rect& parent, float parentZoom, float& zoom) {
    Rect r = rt.computeIn(parent, parentZoom);
    zoom = parentZoom;
    if (rt.grow != 1) {
        Vec2 pv{r.x + r.w * rt.pivot.x, r.y + r.h * rt.pivot.y};
        r = {pv.x - (pv.x - r.x) * rt.grow, pv.y - (pv.y - r.y) * rt.grow, r.w * rt.grow, r.h * rt.grow};
        zoom *= rt.grow;
    }
    return r;
}

Rect grownAround(const Rect& r, Vec2 p, float f) {
    return {p.x + (r.x - p.x) * f, p.y + (r.y - p.y) * f, r.w * f, r.h * f};
}

// A screen of its own: a full-screen panel that takes touches (a menu page, a dialog's veil).
bool isPage(GameObject& o, const Rect& r, const Rect& screen) {
    auto* img = o.getComponent<Image>();
    return img && img->enabled && img->raycastTarget && within(screen, r);
}

// What `o` and all it holds may show, whether shown now or later: keys, cards and pictures by
// their boxes, texts by their ink. Other screens under `o` and the object `skip` are left out.
void partsOf(GameObject& o, const Rect& parent, float parentZoom, const Rect& screen, const GameObject* skip, bool top,
             std::vector<Rect>& out) {
    if (&o == skip || o.isDestroyed()) return;
    Rect r = parent;
    float zoom = parentZoom;
    if (auto* rt = o.getComponent<RectTransform>()) {
        r = placeIn(*rt, parent, parentZoom, zoom);
        if (!top && isPage(o, r, screen)) return;
        if (r.w > 0.5f && r.h > 0.5f) {
            if (o.getComponent<Button>()) {
                out.push_back(r);
                return;
            }
            if (auto* s = o.getComponent<Slider>()) {  // the knob reaches past the track's ends
                const bool up = s->direction == Slider::Direction::BottomToTop;
                const float k = (up ? r.w : r.h) * Slider::kKnobRadius;
                out.push_back(up ? Rect{r.x, r.y - k, r.w, r.h + 2 * k} : Rect{r.x - k, r.y, r.w + 2 * k, r.h});
            }
            // A label still without its text may get one later: its whole box.
            if (auto* l = o.getComponent<Label>(); l && l->enabled)
                out.push_back(stripRichText(l->text()).find_first_not_of(" \n") == std::string::npos
                                  ? r
                                  : ComfortCanvas::inkRect(l->shownText(), l->fontSize * zoom, l->shownAlign(), r));
            auto* img = o.getComponent<Image>();
            if (img && img->enabled && !img->sprite.empty() && img->color.a > 0 && !within(screen, r)) out.push_back(r);
            if (auto* raw = o.getComponent<RawImage>(); raw && raw->enabled) out.push_back(r);
        }
    }
    for (Transform* c : o.transform().children()) partsOf(c->gameObject(), r, zoom, screen, skip, false, out);
}

}  // namespace

void ComfortCanvas::mirror(RectTransform& rt) {
    const float minX = rt.anchorMin.x;
    rt.anchorMin.x = 1 - rt.anchorMax.x;
    rt.anchorMax.x = 1 - minX;
    rt.pivot.x = 1 - rt.pivot.x;
    rt.anchoredPosition.x = -rt.anchoredPosition.x;
}

void ComfortCanvas::mirrorAll(GameObject& root, const std::vector<std::string>& keep) {
    for (Transform* c : root.transform().children()) {
        GameObject& o = c->gameObject();
        if (std::find(keep.begin(), keep.end(), o.name()) != keep.end()) continue;
        if (auto* rt = o.getComponent<RectTransform>()) mirror(*rt);
        mirrorAll(o, keep);
    }
}

void ComfortCanvas::followLanguage() {
    generation_ = Translator::current().generation();
    const bool rtl = mirrorForRightToLeft && Translator::current().rightToLeft();
    if (rtl == rtlMirrored_) return;
    rtlMirrored_ = rtl;
    mirrorAll(gameObject(), keepLeftToRight);
    runtime().ui().invalidate();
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

Rect ComfortCanvas::inkRect(const std::string& rich, float size, TextAlign align, const Rect& box) {
    const std::string text = stripRichText(rich);
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float w = TextMetrics::lineWidth(text.substr(start, end - start), size);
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
    const float room = std::max(box.h, inkRect(text, size, align, box).h) + 0.5f;
    for (float f = wanted; f > 1.001f; f -= 0.05f) {
        Rect ink = inkRect(text, size * f, align, box);
        if (ink.h <= room && (!clear || clear(ink))) return f;
    }
    return 1;
}

void ComfortCanvas::start() {
    if (mirrorForLeftHand && ComfortSettings::leftHanded() && !mirrored_) {
        mirrored_ = true;
        mirrorChildren(gameObject());
        for (const auto& [a, b] : keepOrder) {
            GameObject* oa = runtime().findAny(a);
            GameObject* ob = runtime().findAny(b);
            auto* ra = oa ? oa->getComponent<RectTransform>() : nullptr;
            auto* rb = ob ? ob->getComponent<RectTransform>() : nullptr;
            if (ra && rb) std::swap(ra->anchoredPosition, rb->anchoredPosition);
        }
        runtime().ui().invalidate();
    }
    followLanguage();
    scale_ = ComfortSettings::textScale();
    scan();
}

Rect ComfortCanvas::designRect(GameObject& o, float& zoom) {
    std::vector<RectTransform*> chain;
    for (GameObject* g = &o; g; g = g->parent()) {
        if (auto* r = g->getComponent<RectTransform>()) chain.push_back(r);
        if (g == &gameObject()) break;
    }
    Rect r{0, 0, runtime().ui().canvasSize.x, runtime().ui().canvasSize.y};
    zoom = 1;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = placeIn(**it, r, zoom, zoom);
    return r;
}

// Whether `o` may grow with the text: a card, key or dialog placed at a point (not stretched,
// not a whole screen) that holds a text or a key. A text on its own grows as a text (see fit),
// a picture on its own keeps its size.
bool ComfortCanvas::mayGrow(GameObject& o) {
    auto* box = o.getComponent<RectTransform>();
    if (!box || !o.parent() || o.isDestroyed()) return false;
    if (box->anchorMin.x != box->anchorMax.x || box->anchorMin.y != box->anchorMax.y) return false;
    if (o.getComponent<Label>() && o.transform().children().empty()) return false;
    float zoom = 1;
    const Rect screen{0, 0, runtime().ui().canvasSize.x, runtime().ui().canvasSize.y};
    return !within(screen, designRect(o, zoom)) && holdsTextOrKey(o);
}

// Whether `o` and all it holds, grown by `f` around its pivot, keep what they show on the
// screen, inside the element they sit on, and clear of everything else their screen may show
// (as it stands now, grown or not), unless the two already met at their design sizes.
bool ComfortCanvas::fitsAt(GameObject& o, float f) {
    auto* box = o.getComponent<RectTransform>();
    GameObject* parent = o.parent();
    const float was = box->grow;
    box->grow = 1;
    const Rect screen{0, 0, runtime().ui().canvasSize.x, runtime().ui().canvasSize.y};
    float parentZoom = 1, zoom = 1;
    const Rect outer = designRect(*parent, parentZoom);
    const Rect r = designRect(o, zoom);
    GameObject* page = &gameObject();
    for (GameObject* g = parent; g && g != &gameObject(); g = g->parent()) {
        float z = 1;
        if (isPage(*g, designRect(*g, z), screen)) {
            page = g;
            break;
        }
    }
    std::vector<Rect> mine, others;
    partsOf(o, outer, parentZoom, screen, nullptr, true, mine);
    float pageZoom = 1;
    const Rect pageOuter = page->parent() ? designRect(*page->parent(), pageZoom) : screen;
    partsOf(*page, page == &gameObject() ? screen : pageOuter, pageZoom, screen, &o, true, others);
    box->grow = was;
    if (mine.empty()) return false;  // nothing to read or touch
    mine.push_back(r);
    const bool inParent = parent != &gameObject() && within(r, outer);
    const Vec2 p{r.x + r.w * box->pivot.x, r.y + r.h * box->pivot.y};
    if (inParent && !within(grownAround(r, p, f), outer)) return false;
    for (const Rect& m : mine) {
        const Rect g = grownAround(m, p, f);
        if (within(m, screen) && !within(g, screen)) return false;
        for (const Rect& n : others)
            if (!overlaps(m, n) && overlaps(g, n)) return false;
    }
    return true;
}

// Grows the cards, keys and dialogs under `o`, outermost first. Those side by side grow
// together a step of 0.05 at a time, each until its next step would not fit, so that none
// takes the room of its neighbours before they had their turn. What could not grow the whole
// way lets the elements inside it grow the rest within it.
void ComfortCanvas::growWithin(GameObject& o, float wanted) {
    std::vector<GameObject*> growing, inside;
    for (Transform* c : o.transform().children()) {
        GameObject& g = c->gameObject();
        if (g.isDestroyed()) continue;
        (mayGrow(g) ? growing : inside).push_back(&g);
    }
    std::vector<bool> stuck(growing.size(), false);
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i < growing.size(); ++i) {
            if (stuck[i]) continue;
            auto* box = growing[i]->getComponent<RectTransform>();
            const float next = std::min(wanted, box->grow + 0.05f);
            if (next > box->grow + 0.001f && fitsAt(*growing[i], next)) {
                if (box->grow == 1) grown_.push_back(Ref<RectTransform>(box));
                box->grow = next;
                moved = true;
            } else {
                stuck[i] = true;
            }
        }
    }
    // Keys of one row or column, alike in size, keep alike: each grows as little as the least of
    // them (smaller never covers more than it did).
    std::vector<float> least;
    for (GameObject* a : growing) {
        const RectTransform& ra = *a->getComponent<RectTransform>();
        float f = ra.grow;
        for (GameObject* b : growing) {
            const RectTransform& rb = *b->getComponent<RectTransform>();
            const bool alike = rb.sizeDelta.x == ra.sizeDelta.x && rb.sizeDelta.y == ra.sizeDelta.y &&
                               rb.anchorMin.x == ra.anchorMin.x && rb.anchorMin.y == ra.anchorMin.y &&
                               (rb.anchoredPosition.x == ra.anchoredPosition.x ||
                                rb.anchoredPosition.y == ra.anchoredPosition.y);
            if (alike) f = std::min(f, rb.grow);
        }
        least.push_back(f);
    }
    for (std::size_t i = 0; i < growing.size(); ++i) growing[i]->getComponent<RectTransform>()->grow = least[i];
    for (GameObject* g : growing) {
        const float f = g->getComponent<RectTransform>()->grow;
        if (f < wanted - 0.001f) inside.push_back(g);
    }
    for (GameObject* g : inside) growWithin(*g, wanted / g->getComponent<RectTransform>()->grow);
}

void ComfortCanvas::growGroups() {
    for (Ref<RectTransform>& g : grown_)
        if (g) g->grow = 1;
    grown_.clear();
    canvas_ = runtime().ui().canvasSize;
    const float wanted = static_cast<float>(scale_) / 100.0f;
    if (wanted > 1) growWithin(gameObject(), wanted);
    runtime().ui().invalidate();
}

void ComfortCanvas::scan() {
    runtime().ui().invalidate();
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
    for (Tracked& t : labels_)
        if (Label* l = t.label.get()) l->fontSize = t.baseSize;
    growGroups();
    for (Tracked& t : labels_) fit(t);
}

void ComfortCanvas::fit(Tracked& t) const {
    Label* l = t.label.get();
    if (!l) return;
    t.fittedText = l->shownText();
    t.fittedActive = l->gameObject().activeInHierarchy();
    auto* box = l->gameObject().getComponent<RectTransform>();
    // What the card or key it is on has grown already.
    float zoom = 1;
    if (box && t.fittedActive) {
        box->rect();  // lays the canvas out
        zoom = box->zoom();
    }
    const float wanted = static_cast<float>(scale_) / 100.0f / zoom;
    if (wanted <= 1.001f || !t.fittedActive || !box) {
        l->fontSize = t.baseSize;
        return;
    }
    const float size = t.baseSize * zoom;
    // What the text must keep clear of: what its neighbours show, and the edges of the element
    // it sits on.
    std::vector<Rect> others;
    GameObject& self = l->gameObject();
    GameObject* parent = self.parent();
    const Rect outer = parent && parent->getComponent<RectTransform>()
                           ? parent->getComponent<RectTransform>()->rect()
                           : Rect{0, 0, runtime().ui().canvasSize.x, runtime().ui().canvasSize.y};
    const Rect base = inkRect(t.fittedText, size, l->shownAlign(), box->rect());
    const bool inside = within(base, outer);
    if (parent)
        for (Transform* c : parent->transform().children())
            if (&c->gameObject() != &self) shown(c->gameObject(), others);
    // And the cards and keys that grew, unless the text is on one of them or met it already.
    std::vector<Rect> grown;
    for (const Ref<RectTransform>& g : grown_) {
        if (!g || !g->gameObject().activeInHierarchy()) continue;
        bool mine = false;
        for (GameObject* a = &self; a && !mine; a = a->parent()) mine = a == &g->gameObject();
        std::vector<Rect> parts;
        shown(g->gameObject(), parts);
        parts.push_back(g->rect());
        for (const Rect& p : parts)
            if (!mine && !overlaps(base, p)) grown.push_back(p);
    }
    auto clear = [&](const Rect& ink) {
        if (inside && !within(ink, outer)) return false;
        for (const Rect& o : others)
            if (overlaps(ink, o)) return false;
        for (const Rect& o : grown)
            if (overlaps(ink, o)) return false;
        return true;
    };
    l->fontSize = t.baseSize * fitScale(t.fittedText, size, l->shownAlign(), box->rect(), wanted, clear);
}

void ComfortCanvas::update() {
    runtime().ui().calmTransitions = ComfortSettings::reducedMotion();
    const int scale = ComfortSettings::textScale();
    const Vec2 canvas = runtime().ui().canvasSize;
    if (generation_ != Translator::current().generation()) {
        followLanguage();
        scale_ = scale;
        scan();
        return;
    }
    if (scale != scale_ || ((canvas.x != canvas_.x || canvas.y != canvas_.y) && scale != 100)) {
        scale_ = scale;
        scan();
        return;
    }
    if (scale_ == 100) return;
    bool laidOut = false;
    for (Tracked& t : labels_) {
        Label* l = t.label.get();
        if (!l || (l->gameObject().activeInHierarchy() == t.fittedActive && l->shownText() == t.fittedText)) continue;
        // A panel opened by this frame's touches was not laid out yet.
        if (!laidOut) runtime().ui().invalidate();
        laidOut = true;
        fit(t);
    }
}

}  // namespace ml
