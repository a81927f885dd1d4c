#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollArea.h"
#include "platform/ui/UiSystem.h"

namespace ml {

namespace {

bool takesTouches(GameObject& o) {
    if (auto* i = o.getComponent<Image>(); i && i->enabled && i->raycastTarget) return true;
    if (auto* r = o.getComponent<RawImage>(); r && r->enabled && r->raycastTarget) return true;
    return false;
}

bool within(GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

ScrollArea* scrollAreaOf(GameObject& o, const GameObject* panel) {
    for (GameObject* p = o.parent(); p && p != panel; p = p->parent())
        if (auto* a = p->getComponent<ScrollArea>(); a && a->isActiveAndEnabled()) return a;
    return nullptr;
}

// How far apart two spans are along one axis (0 when they overlap).
float gap(float a0, float a1, float b0, float b1) {
    return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1));
}

}  // namespace

GameObject* FocusNavigator::focused() const {
    return focused_ ? &focused_->gameObject() : nullptr;
}

std::string FocusNavigator::focusedName() const {
    GameObject* o = focused();
    return o ? o->name() : std::string();
}

GameObject* FocusNavigator::topPanel(UiSystem& ui) const {
    const Vec2 c = ui.canvasSize;
    const auto& list = ui.drawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        GameObject& o = (*it)->gameObject();
        if (o.isDestroyed() || !o.activeInHierarchy() || !takesTouches(o)) continue;
        const Rect r = (*it)->rect();
        // Panels inset a little from the edges (the safe area) still count as covering.
        if (r.w >= c.x * 0.9f && r.h >= c.y * 0.9f && r.contains(c * 0.5f)) return &o;
    }
    return nullptr;
}

std::vector<Button*> FocusNavigator::candidates(UiSystem& ui) const {
    std::vector<Button*> out;
    GameObject* panel = topPanel(ui);
    if (!panel) return out;
    const Rect canvas{0, 0, ui.canvasSize.x, ui.canvasSize.y};
    for (RectTransform* rt : ui.drawList()) {
        GameObject& o = rt->gameObject();
        auto* b = o.getComponent<Button>();
        if (!b || !b->enabled || !b->interactable || o.isDestroyed() || !o.activeInHierarchy()) continue;
        if (!within(&o, panel)) continue;
        const Rect r = rt->rect();
        if (r.w <= 0 || r.h <= 0) continue;
        bool reachable = false;
        if (ScrollArea* area = scrollAreaOf(o, panel)) {
            // In a strip: reachable when the strip is, wherever the key has scrolled to.
            auto* frame = area->gameObject().getComponent<RectTransform>();
            if (frame) {
                const Rect f = frame->rect();
                const Vec2 at{f.x + f.w * 0.5f, r.center().y};
                reachable =
                    within(ui.hitTest(at), &area->gameObject()) && r.center().y >= f.y && r.center().y <= f.y + f.h;
            }
        } else {
            reachable = canvas.contains(r.center()) && within(ui.hitTest(r.center()), &o);
        }
        if (reachable) out.push_back(b);
    }
    return out;
}

Button* FocusNavigator::firstFocus(const std::vector<Button*>& keys) const {
    for (Button* b : keys)
        if (b->mainAction) return b;
    return keys.empty() ? nullptr : keys.front();
}

Button* FocusNavigator::nearest(const std::vector<Button*>& keys, const Button& from, Vec2 dir) const {
    const Rect a = from.gameObject().getComponent<RectTransform>()->rect();
    const Vec2 ac = a.center();
    // Keys in line with this one (their spans overlap across the move) come first, then those
    // within 45 degrees of the arrow, then anything that way at all; the nearest of the first
    // group that has one.
    Button* best[3] = {nullptr, nullptr, nullptr};
    constexpr float kFar = std::numeric_limits<float>::max();
    float bestScore[3] = {kFar, kFar, kFar};
    for (Button* b : keys) {
        if (b == &from) continue;
        const Rect r = b->gameObject().getComponent<RectTransform>()->rect();
        const Vec2 c = r.center();
        const float along = (c.x - ac.x) * dir.x + (c.y - ac.y) * dir.y;
        if (along <= 1) continue;  // not in that direction
        const float across = dir.x != 0 ? gap(a.y, a.y + a.h, r.y, r.y + r.h) : gap(a.x, a.x + a.w, r.x, r.x + r.w);
        const float offCentre = dir.x != 0 ? std::abs(c.y - ac.y) : std::abs(c.x - ac.x);
        const int tier = across == 0 ? 0 : offCentre <= along ? 1 : 2;
        const float score = along + across * 4 + offCentre * 0.5f;
        if (score < bestScore[tier]) {
            bestScore[tier] = score;
            best[tier] = b;
        }
    }
    return best[0] ? best[0] : best[1] ? best[1] : best[2];
}

Button* FocusNavigator::step(const std::vector<Button*>& keys, const Button& from, Key arrow) const {
    switch (arrow) {
        case Key::Up:
            return nearest(keys, from, {0, -1});
        case Key::Down:
            return nearest(keys, from, {0, 1});
        case Key::Left:
            return nearest(keys, from, {-1, 0});
        case Key::Right:
            return nearest(keys, from, {1, 0});
        default:
            return nullptr;
    }
}

void FocusNavigator::focus(UiSystem& ui, Button* b) {
    focused_ = Ref<Button>(b);
    if (!b || !panel_) return;
    ScrollArea* area = scrollAreaOf(b->gameObject(), panel_.get());
    auto* frame = area ? area->gameObject().getComponent<RectTransform>() : nullptr;
    if (!frame) return;
    // Scrolled into view, with a margin; an automatic scroll gives way as to a finger.
    const Rect f = frame->rect(), r = b->gameObject().getComponent<RectTransform>()->rect();
    const float margin = std::min(24.0f, std::max(0.0f, (f.w - r.w) * 0.5f));
    float dx = 0;
    if (r.x < f.x + margin)
        dx = f.x + margin - r.x;
    else if (r.x + r.w > f.x + f.w - margin)
        dx = (f.x + f.w - margin) - (r.x + r.w);
    if (dx == 0) return;
    area->stop();
    for (auto fn : std::vector(area->onDragStart)) fn();
    area->scrollBy(dx);
    ui.invalidate();
}

void FocusNavigator::update(UiSystem& ui, const Input& in) {
    // Only a frame with a key press, a pad throttle or the ring drawn needs to know: headless runs
    // that press nothing lay nothing out for it.
    bool anyKey = false;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) anyKey = anyKey || in.getKeyDown(static_cast<Key>(k));
    if (!anyKey && !ringShown_ && in.padThrottle() <= 0) return;
    GameObject* panel = topPanel(ui);
    onPanel_ = panel != nullptr;
    if (!panel) {
        focused_.reset();
        panel_.reset();
        return;
    }
    std::vector<Button*> keys = candidates(ui);
    const bool newPanel = panel_.get() != panel;
    panel_ = Ref<GameObject>(panel);
    // A new panel starts on its main action; a key that went away gives the focus back to it.
    if (newPanel || !focused_ || std::find(keys.begin(), keys.end(), focused_.get()) == keys.end())
        focus(ui, firstFocus(keys));

    for (Key arrow : {Key::Up, Key::Down, Key::Left, Key::Right}) {
        if (!in.getKeyDown(arrow)) continue;
        // The first arrow after touches only shows where the focus is.
        if (!ringShown_) {
            ringShown_ = true;
            continue;
        }
        if (Button* from = focused_.get())
            if (Button* to = step(keys, *from, arrow)) focus(ui, to);
    }
    if (in.getKeyDown(Key::Enter)) {
        ringShown_ = true;
        if (Button* b = focused_.get()) {
            // As a finger's tap: pressed, let go, clicked.
            Ref<Button> keep(b);
            for (auto fn : std::vector(b->onPress)) fn();
            if (keep)
                for (auto fn : std::vector(keep->onRelease)) fn();
            if (keep && keep->interactable && keep->gameObject().activeInHierarchy()) keep->click();
        }
    }
}

}  // namespace ml
