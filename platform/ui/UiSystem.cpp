/*
 * Turns the active canvases into a flat list of rectangles in draw order, then uses that list
 * backwards to find what a finger touches. Pointer events are routed by captures, one per pointer
 * id: the press decides who owns the touch (a button, a slider, a scroll area or the world behind
 * the widgets), and later moves and the lift go to that owner wherever the finger is. A touch on a
 * key inside a scroll area starts as the key's and can pass to the area once it travels sideways.
 * Layout is lazy: the list is rebuilt at the first question after an invalidation.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollArea.h"
#include "platform/ui/Slider.h"

namespace ml {

namespace {

// Rectangles that do not meet give a width or height of 0, not a negative one.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A backdrop: stretched over its whole parent, with no text of its own.
bool isBackdrop(const GameObject& obj, const RectTransform& rt) {
    return rt.anchorMin.x == 0 && rt.anchorMin.y == 0 && rt.anchorMax.x == 1 && rt.anchorMax.y == 1 &&
           !obj.getComponent<Label>();
}

// `parentSafe` is the part of `parentRect` clear of the screen's insets: a backdrop is laid out
// over the whole parent, everything else within the safe part.
void layoutTree(GameObject& obj, const Rect& parentRect, const Rect& parentSafe, float parentZoom,
                std::vector<RectTransform*>& out) {
    // Skips the whole branch, so children of an inactive object get no new rectangle and keep the
    // one from an earlier layout.
    if (!obj.activeSelf() || obj.isDestroyed()) return;
    Rect r = parentRect;
    Rect safe = parentSafe;
    float zoom = parentZoom;
    if (auto* rt = obj.getComponent<RectTransform>()) {
        const bool backdrop = isBackdrop(obj, *rt);
        r = rt->computeIn(backdrop ? parentRect : parentSafe, parentZoom);
        rt->setParentZoom(parentZoom);
        // Grown as a whole, around the pivot (larger text).
        if (rt->grow != 1) {
            Vec2 pv{r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
            const float g = rt->grow;
            // Each edge moves away from the pivot by the factor: x = 100, w = 200 with the pivot
            // in the middle and g = 1.5 gives x = 50, w = 300. The factor also goes into `zoom`,
            // so the children's offsets and sizes grow along.
            r = {pv.x - (pv.x - r.x) * g, pv.y - (pv.y - r.y) * g, r.w * g, r.h * g};
            zoom *= g;
        }
        // Scale about the pivot (pulsing buttons).
        Vec3 s = obj.transform().localScale;
        // Unlike `grow`, this scale stays out of `zoom`: children are anchored in the scaled
        // rectangle, but their own offsets, sizes and text are not multiplied.
        if (s.x != 1 || s.y != 1) {
            Vec2 pv{r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
            r = {pv.x - (pv.x - r.x) * s.x, pv.y - (pv.y - r.y) * s.y, r.w * s.x, r.h * s.y};
        }
        rt->setRect(r);
        // A parent goes in before its children and siblings in their order, so a later entry is
        // drawn over an earlier one; hitTest relies on this.
        out.push_back(rt);
        // Only where an inset reaches in: a stretched strip larger than its frame (a scrolled
        // list) keeps its whole size for what it holds.
        const bool inset = parentSafe.x != parentRect.x || parentSafe.y != parentRect.y ||
                           parentSafe.w != parentRect.w || parentSafe.h != parentRect.h;
        safe = backdrop && inset ? intersect(r, parentSafe) : r;
    }
    // An object without a RectTransform hands its parent's rectangles on unchanged.
    for (Transform* c : obj.transform().children()) layoutTree(c->gameObject(), r, safe, zoom, out);
}

bool isRaycastTarget(GameObject& o) {
    if (auto* i = o.getComponent<Image>(); i && i->enabled && i->raycastTarget) return true;
    if (auto* r = o.getComponent<RawImage>(); r && r->enabled && r->raycastTarget) return true;
    if (auto* l = o.getComponent<Label>(); l && l->enabled && l->raycastTarget) return true;
    return false;
}

// Where an element takes touches: its rectangle, and for a slider also the knob where it
// reaches past the ends of the track.
Rect touchRect(const RectTransform& rt) {
    Rect r = rt.rect();
    const auto* s = rt.gameObject().getComponent<Slider>();
    if (!s || !s->enabled) return r;
    if (s->direction == Slider::Direction::BottomToTop) {
        float k = r.w * Slider::kKnobRadius;
        return {r.x, r.y - k, r.w, r.h + 2 * k};
    }
    // A track 40 units thick takes touches 18 units past either end, so the half of the knob that
    // sticks out can be grabbed at the lowest and highest value.
    float k = r.h * Slider::kKnobRadius;
    return {r.x - k, r.y, r.w + 2 * k, r.h};
}

}  // namespace

// A 2400 x 1080 window gives 1600 x 720, and a 1024 x 768 one gives 1280 x 960. A window without a
// size gets the reference canvas, which also avoids a division by zero.
Vec2 UiSystem::canvasFor(float width, float height) {
    if (width <= 0 || height <= 0) return {1280, 720};
    float aspect = width / height;
    if (aspect >= 1280.0f / 720.0f) return {720 * aspect, 720};
    return {1280, 1280 / aspect};
}

Rect UiSystem::safeRect() const {
    const Insets& i = safeInsets;
    // Each inset is held to half the canvas, so two large opposite ones can shrink the safe part
    // to nothing but not below it.
    const float l = std::clamp(i.left, 0.0f, canvasSize.x / 2), r = std::clamp(i.right, 0.0f, canvasSize.x / 2);
    const float t = std::clamp(i.top, 0.0f, canvasSize.y / 2), b = std::clamp(i.bottom, 0.0f, canvasSize.y / 2);
    return {l, t, canvasSize.x - l - r, canvasSize.y - t - b};
}

void UiSystem::ensureLayout() {
    // With no `scenes` function set, the list stays as the last direct call of layout() left it.
    if (stale_ && scenes) layout(scenes());
}

void UiSystem::layout(const std::vector<Scene*>& scenes) {
    stale_ = false;
    drawList_.clear();
    // The list is already empty here, so while everything is hidden a hit test finds nothing.
    if (hideAll) return;
    std::vector<Canvas*> canvases;
    for (Scene* s : scenes)
        for (Canvas* c : s->canvases()) canvases.push_back(c);
    // Canvases of equal sortOrder must keep the order of their scenes, which a plain sort would
    // not promise.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    Rect root{0, 0, canvasSize.x, canvasSize.y};
    for (Canvas* c : canvases) {
        GameObject& o = c->gameObject();
        if (!o.activeInHierarchy() || !c->enabled) continue;
        layoutTree(o, root, safeRect(), 1, drawList_);
    }
}

GameObject* UiSystem::hitTest(Vec2 p) {
    ensureLayout();
    // Walks from front to back, so the first match is the topmost. An object switched off since
    // the layout is still in the list, hence the new check of its state.
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        RectTransform* rt = *it;
        GameObject& o = rt->gameObject();
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        if (isRaycastTarget(o) && touchRect(*rt).contains(p)) return &o;
    }
    return nullptr;
}

// Captures hold plain pointers, so an object has to be dropped here before it goes away. No
// release listener runs, and later events of that finger are ignored until its next press.
void UiSystem::forget(GameObject& obj) {
    for (auto it = captures_.begin(); it != captures_.end();) {
        if (it->second.object == &obj || it->second.scrollObject == &obj)
            it = captures_.erase(it);
        else
            ++it;
    }
}

Vec2 UiSystem::sliderPoint(const Slider& s, float value) {
    auto* rt = s.gameObject().getComponent<RectTransform>();
    Rect r = rt ? rt->rect() : Rect{};
    float t = s.maxValue > s.minValue ? (value - s.minValue) / (s.maxValue - s.minValue) : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    if (s.direction == Slider::Direction::LeftToRight) return {r.x + r.w * t, r.y + r.h * 0.5f};
    // Upwards is more while y grows downward: on a track with y = 100 and h = 200, a quarter of
    // the range lies at y = 250. dragSlider turns the same point back into a quarter.
    return {r.x + r.w * 0.5f, r.y + r.h * (1 - t)};
}

void UiSystem::dragSlider(Slider& s, Vec2 p) {
    auto* rt = s.gameObject().getComponent<RectTransform>();
    if (!rt) return;
    const Rect& r = rt->rect();
    float t = s.direction == Slider::Direction::LeftToRight ? (r.w > 0 ? (p.x - r.x) / r.w : 0)
                                                            : (r.h > 0 ? 1 - (p.y - r.y) / r.h : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    s.setValue(s.minValue + (s.maxValue - s.minValue) * t);
}

void UiSystem::handle(const std::vector<PointerEvent>& events) {
    ensureLayout();
    for (const PointerEvent& e : events) {
        if (e.phase == PointerEvent::Phase::Down) {
            focus_.pointerUsed();
            captures_.erase(e.id);
            GameObject* hit = hitTest(e.position);
            if (!hit) {
                // The touch belongs to the world until it ends, even when it later passes over a
                // widget.
                captures_[e.id] = Capture{nullptr, nullptr, nullptr, true};
                if (onWorldPointer) onWorldPointer(e);
                continue;
            }
            // A scroll area at or above the hit may take the touch over once it moves.
            Capture scroll;
            for (GameObject* o = hit; o; o = o->parent())
                if (auto* a = o->getComponent<ScrollArea>(); a && a->isActiveAndEnabled()) {
                    scroll.scroll = a;
                    scroll.scrollObject = o;
                    scroll.start = e.position;
                    // Stored before any key is looked for, so a touch on a bare part of the strip,
                    // or on a key that is not interactable, can still drag it.
                    captures_[e.id] = scroll;
                    break;
                }
            // The nearest button or slider at or above the element that was hit.
            for (GameObject* o = hit; o; o = o->parent()) {
                if (auto* b = o->getComponent<Button>(); b && b->enabled) {
                    if (b->interactable) {
                        Capture c = scroll;
                        c.button = b;
                        c.object = o;
                        captures_[e.id] = c;
                        ++b->pressed_;
                        // Runs over a copy of the list, as the other listener loops here do, so a
                        // listener may add or remove listeners while it is called.
                        for (auto fn : std::vector(b->onPress)) fn();
                    }
                    // A key that is not interactable still ends the search, so the press does not
                    // fall through to a button further up.
                    break;
                }
                if (auto* s = o->getComponent<Slider>(); s && s->enabled) {
                    if (s->interactable) {
                        // Replaces the scroll capture: a finger that starts on a slider moves the
                        // slider and not the area around it. The value jumps to the finger at
                        // once, after the onPointerDown listeners.
                        captures_[e.id] = Capture{nullptr, s, o, false};
                        ++s->held_;
                        for (auto fn : std::vector(s->onPointerDown)) fn();
                        dragSlider(*s, e.position);
                    }
                    break;
                }
            }
            // A hit on a plain picture or panel may leave no capture; the rest of that touch is
            // then dropped and does not reach onWorldPointer.
            continue;
        }
        auto it = captures_.find(e.id);
        if (it == captures_.end()) continue;
        Capture cap = it->second;
        if (cap.world) {
            if (onWorldPointer) onWorldPointer(e);
            if (e.phase != PointerEvent::Phase::Move) captures_.erase(e.id);
            continue;
        }
        if (cap.scroll && !cap.scrollObject->activeInHierarchy()) {
            // The area went away under the finger: its drag ends here, without a throw.
            if (cap.scrolling) {
                cap.scroll->endDrag(e.time);
                cap.scroll->stop();
            }
            it->second.scroll = cap.scroll = nullptr;
            it->second.scrolling = cap.scrolling = false;
        }
        if (e.phase == PointerEvent::Phase::Move) {
            if (cap.slider && cap.slider->interactable && cap.object->activeInHierarchy())
                dragSlider(*cap.slider, e.position);
            if (cap.scroll && !cap.scrolling && std::abs(e.position.x - cap.start.x) > ScrollArea::kSlop) {
                // The touch is a drag of the area now: a key under it lets go, without a click.
                it->second.scrolling = true;
                if (Button* b = cap.button) {
                    // With the button gone from the stored capture, the lift finds nothing to
                    // click. The press count goes down by one only, since another finger may hold
                    // the same key.
                    it->second.button = nullptr;
                    b->pressed_ = std::max(0, b->pressed_ - 1);
                    for (auto fn : std::vector(b->onRelease)) fn();
                }
                // From where it crossed the slop: the travel after it moves the content.
                float dx = e.position.x - cap.start.x;
                // A touch that starts at x = 300 and moves to 320 begins its drag at 316, so the
                // strip moves 4 units instead of jumping by 20.
                cap.scroll->beginDrag(cap.start.x + (dx > 0 ? ScrollArea::kSlop : -ScrollArea::kSlop), e.time);
            }
            // Reads the stored flag, since `cap` was copied before this move could turn the touch
            // into a drag.
            if (it->second.scrolling && cap.scroll) cap.scroll->dragTo(e.position.x, e.time);
            continue;
        }
        // The capture goes before the listeners run; the rest works on the copy in `cap`.
        captures_.erase(e.id);
        if (cap.scroll && cap.scrolling) cap.scroll->endDrag(e.time);
        if (cap.slider) {
            cap.slider->held_ = std::max(0, cap.slider->held_ - 1);
            for (auto fn : std::vector(cap.slider->onPointerUp)) fn();
        }
        if (cap.button) {
            Button* b = cap.button;
            b->pressed_ = std::max(0, b->pressed_ - 1);
            for (auto fn : std::vector(b->onRelease)) fn();
            bool over = false;
            // Checked after onRelease, whose listeners may have closed the panel or disabled the
            // key. A touch that ends in another way than Up releases the key without a click.
            if (e.phase == PointerEvent::Phase::Up && cap.object->activeInHierarchy() && b->interactable) {
                // Climbs from what lies under the finger, so a lift over the key's own label or
                // icon counts as over the key, and one over something covering it does not.
                for (GameObject* o = hitTest(e.position); o; o = o->parent())
                    if (o == cap.object) {
                        over = true;
                        break;
                    }
            }
            if (over) b->click();
        }
    }
}

}  // namespace ml
